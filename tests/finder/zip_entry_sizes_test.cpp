// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes a workbook's zip directory claims are checked before liborcus
// allocates them.
#include <gtest/gtest.h>

#include <string>

#include "finder/workbook/ods_table_scan.h"
#include "finder/workbook/zip_entry_sizes.h"
#include "finder_fixtures.h"
#include "temp_dir.h"

using namespace toolbox::finder;

namespace {

std::string little(unsigned value, int width)
{
    std::string bytes;
    for (int k = 0; k < width; ++k)
        bytes += static_cast<char>(value >> (8 * k) & 0xFF);
    return bytes;
}

// An archive of one stored entry "a.xml" holding "<a/>": its local header
// (30 + 5 + 4 bytes), one central directory entry at 39 (46 + 5 bytes), the
// end record at 90, then `comment`.
std::string archive(unsigned compressed, unsigned uncompressed, const std::string& comment = "")
{
    const std::string local = "PK\x03\x04" + std::string(26, '\0') + "a.xml<a/>";
    const std::string directory = "PK\x01\x02" + std::string(16, '\0') + little(compressed, 4) +
                                  little(uncompressed, 4) + little(5, 2) + std::string(16, '\0') + "a.xml";
    const std::string end = "PK\x05\x06" + std::string(6, '\0') + little(1, 2) + little(51, 4) + little(39, 4) +
                            little(static_cast<unsigned>(comment.size()), 2) + comment;
    return local + directory + end;
}

}  // namespace

TEST(ZipEntrySizes, AnEntryFitsOnlyWhenItsDirectoryClaimsSizesTheArchiveCanHold)
{
    const struct {
        std::string archive;
        std::string name;
        bool fits;
    } cases[] = {
        {archive(4, 4), "a.xml", true},
        {archive(4, 4, "a comment after the end record"), "a.xml", true},
        {archive(4, 100), "a.xml", true},             // at the limit
        {archive(4, 101), "a.xml", false},            // inflates beyond the limit
        {archive(0x70000000, 4), "a.xml", false},     // more compressed bytes than the archive has
        {archive(4, 4), "b.xml", false},              // no such entry
        {archive(4, 4).substr(0, 60), "a.xml", false},  // no end record
        {archive(4, 4).erase(50, 10), "a.xml", false},  // directory cut short: the end record points past it
        {"", "a.xml", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zipEntrySizesFit(c.archive, c.name, 100), c.fits) << c.archive.size() << " bytes, " << c.name;
}

// 10 kB whose directory gives content.xml 1.9 GB of compressed data: the scan
// finds no table instead of asking for the memory.
TEST(ZipEntrySizes, TheOdsTableScanDoesNotReadAnEntryThatClaimsGigabytes)
{
    const std::vector<std::uint8_t> bytes = toolbox::testing::readFile(FUZZ_FIXTURES_DIR "/content_claims_gigabytes.ods");
    ASSERT_EQ(bytes.size(), 10383u);
    const OdsTableScan scan = scanOdsTable(std::string(bytes.begin(), bytes.end()), "Sheet1");
    EXPECT_TRUE(scan.repeatedRows.empty());
    EXPECT_TRUE(scan.formulaResults.empty());
}
