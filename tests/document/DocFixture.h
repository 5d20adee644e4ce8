/*
 * Gives each test a document built on its own temporary working folder, with a fake host, and
 * collects error text in a string stream. The constructor fills the context before it creates the
 * document, and Another builds further documents on the same context and host. Slurp returns a
 * file's whole contents.
 */
#pragma once
// A document on a private working folder, with a fake desktop.

#include "document/XebDoc.h"
#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

struct DocFixture : ::testing::Test
{
    TempFolder tmp;
    Xeb::CDocumentContext ctx;
    FakeHost host;
    std::ostringstream err;
    // Declared last, so it is destroyed before the context and host it was built from.
    std::unique_ptr<CXebDoc> doc;

    DocFixture()
    {
        ctx.workingFolder = tmp.path / "work";
        ctx.err = &err;
        Vexal::Data::RuzXebPartialFactor a, b;
        a.Set("DA1-1", 1.0, 0.0, 1.35, 1.5, 1.0, 1.0, 1.0, 1.0, false);
        b.Set("DA1-2", 1.0, 0.0, 1.0, 1.3, 1.0, 1.25, 1.4, 1.25, false);
        ctx.partialFactors = {a, b};
        doc = std::make_unique<CXebDoc>(ctx, host);
    }

    // A fresh document on the same context and desktop.
    std::unique_ptr<CXebDoc> Another() { return std::make_unique<CXebDoc>(ctx, host); }

    std::string Slurp(const std::filesystem::path& p) const
    {
        // Binary mode returns the bytes unchanged, so tests can compare contents exactly.
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};
