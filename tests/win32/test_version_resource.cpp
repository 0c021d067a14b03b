// The Windows programs' version resources, as a file's Properties page shows them: each names
// its bitness, which is the machine its headers are built for, and every version field holds
// the same version.
#include "support/Files.h"
#include "support/PeVersionResource.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("each Windows program's version resource names its bitness, product, publisher and version") {
  struct Program {
    const char *path;
    std::uint16_t machine;
    const char *description;
  };
  const Program programs[] = {
      {ORVA_PROGRAM_X86, 0x14c, ORVA_PROGRAM_TITLE " (32-bit)"},
      {ORVA_PROGRAM_X64, 0x8664, ORVA_PROGRAM_TITLE " (64-bit)"},
  };
  for (const Program &program : programs) {
    const std::string path = program.path;
    CAPTURE(path);
    const PeVersionResource resource = ReadPeVersionResource(ContentOf(path));
    CHECK(resource.machine == program.machine);
    CHECK(resource.strings.at("FileDescription") == program.description);
    CHECK(resource.strings.at("ProductName") == ORVA_PRODUCT_NAME);
    CHECK(resource.strings.at("CompanyName") == ORVA_PRODUCT_NAME);
    CHECK(resource.strings.at("OriginalFilename") == ORVA_FILE_NAME ".exe");
    const std::string copyright = resource.strings.at("LegalCopyright");
    CHECK(copyright.rfind("Copyright (C) 20", 0) == 0);
    CHECK(copyright.substr(copyright.size() - 5) == " " ORVA_PRODUCT_NAME);
    for (const std::string &version : {resource.fileVersion, resource.productVersion,
                                       resource.strings.at("FileVersion"),
                                       resource.strings.at("ProductVersion")})
      CHECK(version == ORVA_VERSION);
  }
}
