/*
 * Reads named sections out of 64-bit little-endian ELF images, either from a file or from a string
 * in memory, behind one Source interface that refuses any read not wholly inside the source.
 * ReadHeaders validates the ELF header and loads all section headers and the section-name table.
 * FindSection matches a name against that table, and ReadSection combines both steps, then reads
 * the section's bytes, capped by maxBytes. The public functions only choose the source and which
 * of these steps to run.
 */
#include "support/ElfSection.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zarn
{
namespace
{
// The parts of the ELF64 layout that the reader needs (little-endian).
constexpr std::size_t kEhdrSize = 64;
// Section headers must be exactly this size. kMaxSections bounds the header table to about 4 MB,
// and kMaxNameTable bounds the name table.
constexpr std::size_t kShdrSize = 64;
constexpr std::size_t kMaxSections = 65535;
constexpr std::size_t kMaxNameTable = 1024 * 1024;

// Assembles a little-endian value byte by byte, whatever the host's order: bytes 0x34 0x12 read as
// uint16_t give 0x1234.
template <typename T> T Get(const unsigned char* p)
{
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    return v;
}

// Reads exactly size bytes at offset from a source of known length.
class Source
{
public:
    virtual ~Source() = default;
    virtual std::uint64_t Size() const = 0;
    virtual bool Read(std::uint64_t offset, std::size_t size, std::string& out) const = 0;
};

class FileSource : public Source
{
public:
    explicit FileSource(const std::string& path)
    {
        // O_NONBLOCK keeps a FIFO at the path from blocking the open. A path that is not a regular
        // file keeps m_size at 0, so no read of one byte or more can succeed.
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st;
        if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))
            m_size = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override
    {
        if (m_fd >= 0) close(m_fd);
    }
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, std::size_t size, std::string& out) const override
    {
        // The checks are written as subtractions so that offset + size cannot overflow.
        if (m_fd < 0 || offset > m_size || size > m_size - offset) return false;
        out.assign(size, '\0');
        std::size_t done = 0;
        while (done < size)
        {
            const ssize_t n =
                pread(m_fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
            // pread returning 0 means the file ended early, for example because it shrank after
            // fstat. That counts as a failed read.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

class MemorySource : public Source
{
public:
    explicit MemorySource(const std::string& image) : m_image(image) {}
    std::uint64_t Size() const override { return m_image.size(); }
    bool Read(std::uint64_t offset, std::size_t size, std::string& out) const override
    {
        if (offset > m_image.size() || size > m_image.size() - offset) return false;
        out.assign(m_image, static_cast<std::size_t>(offset), size);
        return true;
    }

private:
    // Only a reference is held: the image must outlive the source.
    const std::string& m_image;
};

struct SectionHeader
{
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

bool ReadHeaders(const Source& src, std::vector<SectionHeader>& sections, std::string& names)
{
    std::string ehdr;
    if (!src.Read(0, kEhdrSize, ehdr)) return false;
    const auto* e = reinterpret_cast<const unsigned char*>(ehdr.data());
    if (std::memcmp(e,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        e[4] != 2 /*64-bit*/ || e[5] != 1 /*LE*/)
        return false;
    // These are the standard ELF64 header fields e_shoff, e_shentsize, e_shnum and e_shstrndx.
    const auto shoff = Get<std::uint64_t>(e + 0x28);
    const auto shentsize = Get<std::uint16_t>(e + 0x3A);
    std::uint64_t shnum = Get<std::uint16_t>(e + 0x3C);
    std::uint64_t shstrndx = Get<std::uint16_t>(e + 0x3E);
    if (shoff == 0 || shentsize != kShdrSize) return false;
    std::string first;
    if (!src.Read(shoff, kShdrSize, first)) return false;
    const auto* f = reinterpret_cast<const unsigned char*>(first.data());
    if (shnum == 0) // extended numbering: the count is in the first header
        shnum = Get<std::uint64_t>(f + 0x20);
    // Under extended numbering, the name-table index is held in the first header's link field.
    if (shstrndx == 0xFFFF) shstrndx = Get<std::uint32_t>(f + 0x28);
    if (shnum == 0 || shnum > kMaxSections || shstrndx >= shnum) return false;
    std::string table;
    if (!src.Read(shoff, static_cast<std::size_t>(shnum * kShdrSize), table)) return false;
    sections.resize(static_cast<std::size_t>(shnum));
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        const auto* s = reinterpret_cast<const unsigned char*>(table.data()) + i * kShdrSize;
        sections[i].name = Get<std::uint32_t>(s);
        sections[i].type = Get<std::uint32_t>(s + 4);
        sections[i].offset = Get<std::uint64_t>(s + 0x18);
        sections[i].size = Get<std::uint64_t>(s + 0x20);
    }
    const SectionHeader& strtab = sections[static_cast<std::size_t>(shstrndx)];
    // The name table must hold bytes in the file. A NOBITS or empty table, or one above 1 MB,
    // rejects the whole file.
    if (strtab.size == 0 || strtab.size > kMaxNameTable || strtab.type == 8 /*NOBITS*/)
        return false;
    return src.Read(strtab.offset, static_cast<std::size_t>(strtab.size), names);
}

const SectionHeader* FindSection(const std::vector<SectionHeader>& sections,
                                 const std::string& names, const std::string& wanted)
{
    for (const auto& s : sections)
    {
        // Names whose offset lies outside the table, or that have no terminator, are skipped. The
        // first matching header is returned.
        if (s.name >= names.size()) continue;
        const std::size_t end = names.find('\0', s.name);
        if (end == std::string::npos) continue;
        if (names.compare(s.name, end - s.name, wanted) == 0) return &s;
    }
    return nullptr;
}

std::optional<std::string> ReadSection(const Source& src, const std::string& name,
                                       std::size_t maxBytes)
{
    std::vector<SectionHeader> sections;
    std::string names;
    if (!ReadHeaders(src, sections, names)) return std::nullopt;
    const SectionHeader* s = FindSection(sections, names, name);
    // NOBITS sections occupy no file bytes, so they are treated as absent.
    if (s == nullptr || s->type == 8 /*NOBITS*/ || s->size > maxBytes) return std::nullopt;
    std::string contents;
    if (!src.Read(s->offset, static_cast<std::size_t>(s->size), contents)) return std::nullopt;
    return contents;
}
} // namespace

bool IsElfFile(const std::string& path)
{
    FileSource src(path);
    std::string magic;
    // Only the four magic bytes are checked. A file that passes may still be rejected by
    // ReadElfSection.
    return src.Read(0, 4, magic) && magic == "\x7f"
                                             "ELF";
}

std::optional<std::string> ReadElfSection(const std::string& path, const std::string& name,
                                          std::size_t maxBytes)
{
    FileSource src(path);
    return ReadSection(src, name, maxBytes);
}

std::optional<std::string> ReadElfSectionFromImage(const std::string& image,
                                                   const std::string& name, std::size_t maxBytes)
{
    MemorySource src(image);
    return ReadSection(src, name, maxBytes);
}

bool HasElfSection(const std::string& path, const std::string& name)
{
    FileSource src(path);
    std::vector<SectionHeader> sections;
    std::string names;
    return ReadHeaders(src, sections, names) && FindSection(sections, names, name) != nullptr;
}
} // namespace Zarn
