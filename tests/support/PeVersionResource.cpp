/*
 * Finds and decodes the version resource in the raw bytes of a Windows program file. The DOS
 * header leads to the PE header, and the optional header gives the machine and the resource
 * table's address. The section table maps that address to a file offset. Three resource directory
 * levels are then followed down to the data entry: type 16, then the first name, then the first
 * language. ReadBlock walks the nested version blocks recursively. Every read goes through Reader,
 * so a file that is cut short throws std::runtime_error instead of being read past its end.
 */
#include "support/PeVersionResource.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace {

struct Reader {
  const std::string &bytes;

  std::uint32_t Number(std::size_t at, std::size_t width) const {
    // The second test catches at + width wrapping around for a huge offset.
    if (at + width > bytes.size() || at + width < at)
      throw std::runtime_error("the file ends inside a header");
    std::uint32_t value = 0;
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    for (std::size_t i = width; i-- > 0;)
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  }
  std::uint16_t Word(std::size_t at) const { return static_cast<std::uint16_t>(Number(at, 2)); }
  std::uint32_t Dword(std::size_t at) const { return Number(at, 4); }

  // UTF-16 text up to its terminating zero; the texts checked here are all ASCII.
  std::string Text(std::size_t at, std::size_t *end) const {
    std::string text;
    // A text with no terminating zero runs into Word's bounds check and throws.
    for (std::uint16_t c; (c = Word(at)) != 0; at += 2) {
      if (c > 0x7f)
        throw std::runtime_error("a version text holds a character outside ASCII");
      text += static_cast<char>(c);
    }
    *end = at + 2;
    return text;
  }
};

// Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
std::size_t Aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

std::string FourPart(std::uint32_t high, std::uint32_t low) {
  return std::to_string(high >> 16) + "." + std::to_string(high & 0xffff) + "." +
         std::to_string(low >> 16) + "." + std::to_string(low & 0xffff);
}

// One block of the version resource (wLength, wValueLength, wType, key, value, children),
// starting at `at`; collects the String blocks' texts and the fixed numbers.
void ReadBlock(const Reader &in, std::size_t at, PeVersionResource &out) {
  // wLength is in bytes and counts the whole block, children included.
  const std::size_t end = at + in.Word(at);
  const std::uint16_t valueLength = in.Word(at + 2);
  const bool isText = in.Word(at + 4) == 1;
  std::size_t afterKey = 0;
  const std::string key = in.Text(at + 6, &afterKey);
  const std::size_t value = Aligned(afterKey);
  // The root block's value is the fixed file information: its signature first, the file version at
  // 8 and 12, the product version at 16 and 20.
  if (key == "VS_VERSION_INFO") {
    if (in.Dword(value) != 0xFEEF04BD)
      throw std::runtime_error("the fixed version numbers lack their signature");
    out.fileVersion = FourPart(in.Dword(value + 8), in.Dword(value + 12));
    out.productVersion = FourPart(in.Dword(value + 16), in.Dword(value + 20));
  } else if (isText && valueLength > 0) {
    std::size_t ignored = 0;
    out.strings[key] = in.Text(value, &ignored);
    return;
  }
  // A text value's length counts UTF-16 characters; a binary value's length counts bytes.
  const std::size_t valueBytes = isText ? 2 * std::size_t{valueLength} : valueLength;
  for (std::size_t child = Aligned(value + valueBytes); child < end;
       child = Aligned(child + in.Word(child))) {
    // A child of length 0 would leave the loop on the same offset forever.
    if (in.Word(child) == 0)
      throw std::runtime_error("a version block has length 0");
    ReadBlock(in, child, out);
  }
}

// The first entry of a resource directory whose identifier is `id` (any when `id` is 0).
std::uint32_t DirectoryEntry(const Reader &in, std::size_t directory, std::size_t tableStart,
                             std::uint32_t id) {
  // The named-entry count is at 12 and the id-entry count at 14. The entries follow the 16-byte
  // header, 8 bytes each: identifier, then offset.
  const std::size_t entries = std::size_t{in.Word(tableStart + directory + 12)} +
                              in.Word(tableStart + directory + 14);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = tableStart + directory + 16 + 8 * i;
    if (id == 0 || in.Dword(entry) == id)
      return in.Dword(entry + 4);
  }
  throw std::runtime_error("the program has no version resource");
}

} // namespace

PeVersionResource ReadPeVersionResource(const std::string &bytes) {
  const Reader in{bytes};
  if (in.Word(0) != 0x5a4d)
    throw std::runtime_error("not a program file: no MZ header");
  const std::size_t pe = in.Dword(0x3c);
  if (in.Dword(pe) != 0x4550)
    throw std::runtime_error("not a program file: no PE header");
  PeVersionResource out;
  out.machine = in.Word(pe + 4);
  const std::size_t sections = in.Word(pe + 6);
  const std::size_t optional = pe + 24;
  const std::uint16_t magic = in.Word(optional);
  if (magic != 0x10b && magic != 0x20b)
    throw std::runtime_error("unknown optional header");
  // The data directories begin 96 bytes into a PE32 optional header (0x10b) and 112 bytes into a
  // PE32+ one (0x20b). Entry 2 is the resource table, and each entry is 8 bytes: address, then
  // size.
  const std::size_t directories = optional + (magic == 0x10b ? 96 : 112);
  const std::uint32_t resourceRva = in.Dword(directories + 2 * 8);

  // The file offsets of the sections, to turn addresses in memory into places in the file.
  auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
    // pe + 20 holds the optional header's size, and the section table follows it. Each 40-byte
    // section header has its address at 12, its raw size at 16 and its file offset at 20.
    const std::size_t table = optional + in.Word(pe + 20);
    for (std::size_t i = 0; i < sections; ++i) {
      const std::size_t section = table + 40 * i;
      const std::uint32_t start = in.Dword(section + 12);
      if (rva >= start && rva < start + in.Dword(section + 16))
        return in.Dword(section + 20) + (rva - start);
    }
    throw std::runtime_error("an address outside every section");
  };
  const std::size_t table = fileOffset(resourceRva);
  // A set high bit marks an offset to a subdirectory rather than to a data entry; every offset
  // counts from the table's start.
  constexpr std::uint32_t Subdirectory = 0x80000000, VersionType = 16;
  const std::uint32_t names = DirectoryEntry(in, 0, table, VersionType);
  const std::uint32_t languages = DirectoryEntry(in, names & ~Subdirectory, table, 0);
  const std::uint32_t data = DirectoryEntry(in, languages & ~Subdirectory, table, 0);
  // The type and name levels must lead to subdirectories, and the language level must lead to a
  // data entry.
  if ((names & languages & Subdirectory) == 0 || (data & Subdirectory) != 0)
    throw std::runtime_error("the version resource's directory is not well formed");
  // The data entry begins with the data's address in memory, which has to be mapped to a file
  // offset again.
  ReadBlock(in, fileOffset(in.Dword(table + data)), out);
  return out;
}
