#pragma once
// What every automation method shares: refusals, index and count checks, the call
// that finds the object's document, and the runners that turn a refusal into a
// failed result. Only the automation object's sources include it.

#include "app/automation/XebAuto.h"
#include "model/Codes.h"
#include "platform/core/Dimension.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace Xeb
{
namespace AutoCall
{

// A refused call: its reason goes back to the client.
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Refuse(const std::string& why)
{
    throw Refused(why);
}

// Refuses a 1-based index that names nothing of a list of count.
[[noreturn]] inline void RefuseOutside(int index, std::size_t count, const char* what)
{
    Refuse(std::string(what) + " " + std::to_string(index) + " is outside 1 to " +
           std::to_string(count));
}

// Position (from 0) of a 1-based index, refused outside 1 to count.
inline std::size_t At(int index, std::size_t count, const char* what)
{
    if (index < 1 || static_cast<std::size_t>(index) > count) RefuseOutside(index, count, what);
    return static_cast<std::size_t>(index - 1);
}

// A count or number as the interface's 16-bit integer; refused when it does not fit.
inline std::int16_t Count(long long n, const char* what = "the count")
{
    if (n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max())
        Refuse(std::string(what) + " " + std::to_string(n) +
               " does not fit the interface's 16-bit integer");
    return static_cast<std::int16_t>(n);
}

} // namespace AutoCall

using namespace AutoCall;

// What one call works on: the object's document, checked on every call.
class CXebAuto::CCall
{
public:
    explicit CCall(CXebAuto& self) : m_self(self)
    {
        m_pDoc = self.m_doc ? self.m_host.Find(self.m_doc) : nullptr;
    }
    IAutoDocument& Doc()
    {
        if (!m_pDoc)
        {
            m_self.m_doc = 0; // the document closed under us: forget it
            Refuse("no document");
        }
        return *m_pDoc;
    }
    Vexal::Data::XebData& Model() { return Doc().Model(); }
    double Conv(int dimension) { return Model().Units().Conversion(dimension); }
    // A value in the user's units to stored SI, and back.
    double In(double v, int dimension) { return v / Conv(dimension); }
    double Out(double v, int dimension) { return v * Conv(dimension); }
    // Stress per length (cohesion gradient): length conversion over stress conversion.
    double InGradient(double v) { return v * Conv(Vexal::DIM_LENGTH) / Conv(Vexal::DIM_STRESS); }

    void RequireByNode()
    {
        if (!Model().IsInputByNode()) Refuse("the pile is entered by level, not by node");
    }
    void RequireByLevel()
    {
        if (Model().IsInputByNode()) Refuse("the pile is entered by node, not by level");
    }
    void RequireSpecifiedCurves()
    {
        if (Model().SoilMode() != Vexal::Data::SoilModel::SpecifiedPY)
            Refuse("the soil model is not specified p-y curves");
    }
    // The node of a number (from 1); refused outside 1 to the node count.
    Vexal::Data::RuzXebPile& NodeOf(int number)
    {
        Vexal::Data::XebData& m = Model();
        Vexal::Data::RuzXebPile* node = m.FindNode(number);
        if (!node) RefuseOutside(number, m.m_vNodes.size(), "node");
        return *node;
    }
    Vexal::Data::RuzXebPile Node(double levelSI, int section)
    {
        Vexal::Data::XebData& m = Model();
        Vexal::Data::RuzXebPile node;
        node.SetLevel(levelSI);
        node.SetSection(section);
        m.CopySectionWidthAndEI(node);
        return node;
    }

    // The call has changed what an analysis reads: once it has succeeded, the model's
    // results go (a refused call changes nothing, results included).
    void InputChanged() { m_bInputChanged = true; }
    bool HasChangedInput() const { return m_bInputChanged; }

private:
    CXebAuto& m_self;
    IAutoDocument* m_pDoc = nullptr;
    bool m_bInputChanged = false;
};

template <class Fn> AutoResult CXebAuto::Run(Fn&& fn)
{
    try
    {
        CCall call(*this);
        fn(call);
        // The one place where a call's change of the input drops the results it made.
        if (call.HasChangedInput()) call.Model().ClearResults();
        return AutoResult::Success();
    }
    catch (const std::exception& e)
    {
        return AutoResult::Failure(e.what());
    }
    catch (...)
    {
        return AutoResult::Failure("unknown error");
    }
}

template <class Fn> AutoResult CXebAuto::RunWithStatus(std::int16_t* status, Fn&& fn)
{
    *status = 0;
    AutoResult r = Run(std::forward<Fn>(fn));
    if (!r.Succeeded()) *status = -1;
    return r;
}

template <class Fn> AutoResult CXebAuto::Edit(Fn&& fn)
{
    return Run(
        [&](CCall& c)
        {
            fn(c);
            c.InputChanged();
        });
}

template <class Fn> AutoResult CXebAuto::EditWithStatus(std::int16_t* status, Fn&& fn)
{
    return RunWithStatus(status,
                         [&](CCall& c)
                         {
                             fn(c);
                             c.InputChanged();
                         });
}

} // namespace Xeb
