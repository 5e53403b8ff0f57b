// SPDX-License-Identifier: GPL-3.0-or-later
#include "xls_saved_cells.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "finder/finder_problems.h"
#include "finder/latin1_text.h"
#include "plan/text_case.h"

namespace toolbox::finder {

namespace {

// BIFF8 record types.
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t String = 0x0207;
constexpr std::uint16_t Bof = 0x0809;

struct Record {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> data;
};

unsigned u16(std::span<const std::uint8_t> data, std::size_t at)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234. The caller must leave two bytes at `at`, since
    // span indexing is not checked.
    return data[at] | (data[at + 1] << 8u);
}

std::uint32_t u32(std::span<const std::uint8_t> data, std::size_t at)
{
    return static_cast<std::uint32_t>(u16(data, at)) | (static_cast<std::uint32_t>(u16(data, at + 2)) << 16u);
}

// The records from `offset` on, one at a time.
class Records {
public:
    Records(std::span<const std::uint8_t> stream, std::size_t offset) : m_stream(stream), m_at(offset) {}

    // False at the end of the stream, or when a record runs past it.
    bool next(Record& record)
    {
        // Each record is a 4-byte header, a type and then a length, followed by that many bytes. A
        // record at 100 with length 10 leaves the next at 114.
        if (m_at + 4 > m_stream.size())
            return false;
        const std::size_t length = u16(m_stream, m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return false;
        // The data is a view into the stream, so the stream must outlive every Record taken from
        // it.
        record = {static_cast<std::uint16_t>(u16(m_stream, m_at)), m_stream.subspan(m_at + 4, length)};
        m_at += 4 + length;
        return true;
    }

private:
    std::span<const std::uint8_t> m_stream;
    std::size_t m_at;
};

// Characters of an XLUnicodeString: one byte each (Latin-1), or UTF-16LE when
// the flags say so. Nothing when the record holds fewer than `count`.
std::optional<std::string> unicodeText(std::span<const std::uint8_t> data, std::size_t at, std::size_t count,
                                       bool wide)
{
    // Wide characters take two bytes each: a count of 5 needs 10 bytes from `at`.
    const std::size_t bytes = count * (wide ? 2 : 1);
    if (at + bytes > data.size())
        return std::nullopt;
    if (!wide)
        return std::string(reinterpret_cast<const char*>(data.data() + at), count);
    std::string utf8;
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned unit = u16(data, at + 2 * k);
        // Surrogate pairs stand for characters beyond Latin-1 anyway.
        const unsigned code = unit >= 0xD800 && unit <= 0xDFFF ? '?' : unit;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // The narrow branch returns the record's bytes as they are, while the UTF-8 built here goes
    // through utf8ToLatin1.
    return utf8ToLatin1(utf8);
}

// The stream offset of the named sheet's BOF, from the BOUNDSHEET records.
std::optional<std::size_t> sheetOffset(std::span<const std::uint8_t> stream, std::string_view sheetName)
{
    Records records(stream, 0);
    Record record;
    // Only the records before the first EOF are searched. The first name that matches without
    // regard to case wins.
    while (records.next(record) && record.type != Eof) {
        if (record.type != BoundSheet || record.data.size() < 8)
            continue;
        // BOUNDSHEET layout as read here: the sheet's BOF offset in bytes 0 to 3, the name's
        // character count in byte 6, flags in byte 7 (bit 0 means wide), and the name from byte 8.
        const auto name = unicodeText(record.data, 8, record.data[6], (record.data[7] & 1) != 0);
        if (name && equalIgnoringCase(*name, sheetName))
            return u32(record.data, 0);
    }
    return std::nullopt;
}

std::string errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "error " + std::to_string(code);
    }
}

// Whether the formula's last token makes a text: a text constant, "&", or a
// function that returns text. The tokens are walked from the first, as their
// sizes differ; an unknown token leaves the answer no.
bool makesText(std::span<const std::uint8_t> tokens)
{
    // CHAR, LOWER, UPPER, PROPER, LEFT, RIGHT, MID, TRIM, REPLACE, SUBSTITUTE,
    // REPT, TEXT, FIXED, DOLLAR, CONCATENATE, T, CLEAN.
    constexpr unsigned TextFunctions[] = {111, 112, 113, 114, 115, 116, 31, 118, 119, 120, 30, 48, 14, 13, 336, 130, 162};
    const auto textFunction = [&](unsigned id) { return std::ranges::find(TextFunctions, id) != std::end(TextFunctions); };
    bool text = false;
    std::size_t at = 0;
    while (at < tokens.size()) {
        const std::uint8_t token = tokens[at++];
        // Tokens from 0x20 up come in several classes that differ only above the low five bits, so
        // they are folded together: 0x41 and 0x61 both become 0x21.
        const std::uint8_t base = token < 0x20 ? token : static_cast<std::uint8_t>(0x20 | (token & 0x1F));
        std::size_t size = 0;
        const bool before = text;
        // `text` describes only the latest token; `before` keeps the previous answer for the
        // tokens that pass it on.
        text = false;
        switch (base) {
        case 0x15:  // parentheses keep what is inside them
            text = before;
            break;
        case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x09: case 0x0A: case 0x0B: case 0x0C:
        case 0x0D: case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x16:
            break;
        case 0x08:  // "&"
            text = true;
            break;
        case 0x17:  // a text constant: length, flags, characters
            if (at + 2 > tokens.size())
                return false;
            // The size covers the length and flag bytes too: 3 wide characters give 2 + 6 = 8
            // bytes.
            size = 2 + tokens[at] * ((tokens[at + 1] & 1) ? 2u : 1u);
            text = true;
            break;
        case 0x19:  // an attribute (spaces, jumps) keeps the value before it; a choice carries its jump table
            if (at + 3 > tokens.size())
                return false;
            // With flag 0x04 set, a table of count + 1 two-byte entries follows the three bytes: a
            // count of 2 gives 3 + 6 = 9 bytes.
            size = 3 + ((tokens[at] & 0x04) ? 2u * (u16(tokens, at + 1) + 1u) : 0u);
            text = before;
            break;
        case 0x1C: case 0x1D: size = 1; break;
        case 0x1E: size = 2; break;
        case 0x1F: size = 8; break;
        case 0x20: size = 7; break;
        case 0x21:
            size = 2;
            text = at + 2 <= tokens.size() && textFunction(u16(tokens, at));
            break;
        case 0x22:
            size = 3;
            // The function id follows one byte here, and its top bit is masked off before the
            // lookup.
            text = at + 3 <= tokens.size() && textFunction(u16(tokens, at + 1) & 0x7FFF);
            break;
        case 0x23: case 0x24: case 0x2A: case 0x2C: size = 4; break;
        case 0x25: case 0x2B: case 0x2D: size = 8; break;
        case 0x26: case 0x27: case 0x28: size = 6; break;
        case 0x29: size = 2; break;
        case 0x39: case 0x3A: case 0x3C: size = 6; break;
        case 0x3B: case 0x3D: size = 10; break;
        default:
            return false;
        }
        at += size;
    }
    // The walk must land exactly on the end. A size that overshoots the token bytes leaves the
    // answer no.
    return text && at == tokens.size();
}

// The result the FORMULA record saved (all of them formula results); a text result waits for its STRING record.
XlsSavedCell formulaResult(std::span<const std::uint8_t> result, bool& textFollows)
{
    textFollows = false;
    // A number fills all 8 bytes as a little-endian double. Only when bytes 6 and 7 are both 0xFF
    // does byte 0 say the result is of another kind.
    if (result[6] != 0xFF || result[7] != 0xFF) {
        const std::uint64_t bits = u32(result, 0) | (static_cast<std::uint64_t>(u32(result, 4)) << 32u);
        return {XlsSavedCell::Kind::Value, std::bit_cast<double>(bits), {}, true};
    }
    switch (result[0]) {
    case 0:  // text, in the STRING record that follows
        textFollows = true;
        // Unreadable stays only if no STRING record replaces it.
        return {XlsSavedCell::Kind::Unreadable, {}, {}, true};
    case 1:
        // Byte 2 holds the boolean or the error code.
        return {XlsSavedCell::Kind::Value, result[2] ? 1.0 : 0.0, {}, true};
    case 2:
        return {XlsSavedCell::Kind::FormulaError, {}, errorText(result[2]), true};
    case 3:
        // Kind 3 is an empty text, not a number.
        return {XlsSavedCell::Kind::Value, std::string(), {}, true};
    default:
        return {XlsSavedCell::Kind::Unreadable, {}, {}, true};
    }
}

Problem recordsDamage(WorkbookDamage what)
{
    Problem problem = problemOf(ProblemKind::WorkbookDamaged);
    // The code tells which WorkbookDamage made the records unwalkable.
    problem.code = static_cast<int>(what);
    return problem;
}

}  // namespace

XlsSavedCells xlsSavedCells(std::span<const std::uint8_t> workbookStream, std::string_view sheetName)
{
    XlsSavedCells saved;
    // A sheet name that is not found gives no cells and no problem.
    const std::optional<std::size_t> offset = sheetOffset(workbookStream, sheetName);
    if (!offset)
        return saved;
    Records records(workbookStream, *offset);
    Record record;
    // The offset must land on a BOF, or the sheet's records are taken as missing.
    if (!records.next(record) || record.type != Bof) {
        saved.problem = recordsDamage(WorkbookDamage::SheetRecordsNotFound);
        return saved;
    }
    // The cell of the last formula whose text result is still to come. A STRING record that
    // arrives while this is empty is ignored.
    std::optional<std::pair<int, int>> awaitingText;
    bool ended = false;
    while (records.next(record)) {
        if (record.type == Eof) {
            ended = true;
            break;
        }
        if (record.type == String && awaitingText) {
            const auto& data = record.data;
            std::optional<std::string> text;
            // STRING layout: a two-byte character count, a flags byte, then the characters from
            // byte 3.
            if (data.size() >= 3)
                text = unicodeText(data, 3, u16(data, 0), (data[2] & 1) != 0);
            // A short or cut-off STRING leaves the cell Unreadable, as formulaResult set it.
            if (text)
                saved.cells[*awaitingText] = {XlsSavedCell::Kind::Value, std::move(*text), {}, true};
            awaitingText.reset();
            continue;
        }
        if ((record.type == Formula && record.data.size() >= 22) || (record.type == BoolErr && record.data.size() >= 8)) {
            // Rows and columns are stored from 0 and kept here from 1, so row 0, column 2 becomes
            // (1, 3).
            const std::pair<int, int> cell{static_cast<int>(u16(record.data, 0)) + 1,
                                           static_cast<int>(u16(record.data, 2)) + 1};
            // Any later cell ends the wait, so a stray STRING record is never given to an earlier
            // formula.
            awaitingText.reset();
            if (record.type == BoolErr) {
                const std::uint8_t value = record.data[6];
                // Byte 7 says whether byte 6 is an error code (nonzero) or a boolean (zero).
                saved.cells[cell] = record.data[7] ? XlsSavedCell{XlsSavedCell::Kind::ErrorConstant, {}, errorText(value), false}
                                                   : XlsSavedCell{XlsSavedCell::Kind::Value, value ? 1.0 : 0.0, {}, false};
                continue;
            }
            bool textFollows = false;
            // The saved result takes bytes 6 to 13 of the record.
            XlsSavedCell result = formulaResult(record.data.subspan(6, 8), textFollows);
            // The size of the formula's tokens is at byte 20, and the tokens start at byte 22.
            const std::size_t tokenBytes = u16(record.data, 20);
            // Only number results are checked, so a text formula saved as a number reads as
            // TextNotSaved. A formula whose tokens run past the record keeps its number.
            if (std::holds_alternative<double>(result.value) && record.data.size() >= 22 + tokenBytes &&
                makesText(record.data.subspan(22, tokenBytes)))
                result = {XlsSavedCell::Kind::TextNotSaved, {}, {}, true};
            // A later record for the same cell replaces this one.
            saved.cells[cell] = std::move(result);
            if (textFollows)
                awaitingText = cell;
        }
    }
    // Without an EOF the cells read so far are kept, but the problem marks them as incomplete.
    if (!ended)
        saved.problem = recordsDamage(WorkbookDamage::SheetRecordsCutOff);
    return saved;
}

}  // namespace toolbox::finder
