// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader_exchange.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "finder/finder_problems.h"
#include "finder/plan_import.h"
#include "plan/input_file.h"

namespace toolbox::finder {

// Any refusal of readInputFile other than missing, not regular or too large is reported as
// Unreadable; the refusal's error, count and limit are carried over unchanged.
Result<std::vector<std::uint8_t>> readWorkbookBytes(const std::filesystem::path& file,
                                                    const std::filesystem::path& workbook)
{
    Result<std::vector<std::uint8_t>> read = readInputFile(file, MaxWorkbookBytes, FileRole::PlanWorkbook);
    if (read)
        return std::move(*read);
    const Problem& refused = read.problem();
    Problem problem = problemOf(ProblemKind::WorkbookNotOpened, workbook);
    problem.code = static_cast<int>(refused.kind == ProblemKind::FileMissing      ? WorkbookNotRead::Missing
                                    : refused.kind == ProblemKind::FileNotRegular ? WorkbookNotRead::NotRegular
                                    : refused.kind == ProblemKind::FileTooLarge   ? WorkbookNotRead::TooLarge
                                                                                  : WorkbookNotRead::Unreadable);
    problem.error = refused.error;
    problem.count = refused.count;
    problem.limit = refused.limit;
    return problem;
}

namespace {

// The answer must begin with exactly these bytes; readReaderAnswer reports anything else as
// malformed at offset 0.
constexpr std::string_view Header = "toolbox-sheet-cells 1\n";
constexpr std::string_view End = "end\n";

// std::to_chars with no format gives the shortest text that reads back as the same double, e.g.
// 11.5 gives "11.5" and 12000 gives "12000"; 64 characters hold any double.
std::string numberText(double number)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::string(digits, end);
}

// The sheet the caller imports from: the cells given, every other one empty.
class AnswerSheet : public PlanSheet {
public:
    // The count is the E line's, so the import takes it instead of counting rows.
    explicit AnswerSheet(int entries) : m_entries(entries) {}

    std::optional<int> entryCount() const override { return m_entries; }

    SheetCell cell(int row, int column) const override
    {
        // Row 0, column 0, column 9 or a row beyond the last one set all read as empty.
        if (row < 1 || column < 1 || row > static_cast<int>(m_rows.size()) || column > AnswerColumns)
            return {};
        return m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }

    void set(int row, int column, SheetCell value)
    {
        // Growing adds rows whose cells all default to empty. The caller must give a row of at
        // least 1 and a column of 1..AnswerColumns; readReaderAnswer checks both before calling.
        if (row > static_cast<int>(m_rows.size()))
            m_rows.resize(static_cast<std::size_t>(row));
        m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = std::move(value);
    }

private:
    int m_entries;
    std::vector<std::array<SheetCell, AnswerColumns>> m_rows;
};

// More than the rows of any sheet.
constexpr long long MaxEntries = 1LL << 24;
// More than any errno.
constexpr long long MaxError = 4095;

// The kinds a reader refuses with, by the names the answer gives them, and
// how many cases each kind's code tells (none: the code is 0).
struct RefusalKind {
    std::string_view name;
    ProblemKind kind;
    int cases;
};
// A code is accepted within 0..cases - 1, where cases is the kind's last enumerator plus one; a
// kind with one case takes only code 0.
constexpr RefusalKind RefusalKinds[] = {
    {"WorkbookNotOpened", ProblemKind::WorkbookNotOpened, 1},
    {"NotAWorkbook", ProblemKind::NotAWorkbook, static_cast<int>(WorkbookType::Any) + 1},
    {"WorkbookFileUnreadable", ProblemKind::WorkbookFileUnreadable, 1},
    {"WorkbookDamaged", ProblemKind::WorkbookDamaged, static_cast<int>(WorkbookDamage::SheetRecordsCutOff) + 1},
    {"WorkbookWithoutPlanSheet", ProblemKind::WorkbookWithoutPlanSheet, 1},
    {"WorkbookCellWithoutValue", ProblemKind::WorkbookCellWithoutValue,
     static_cast<int>(CellWithoutValue::NoResult) + 1},
    {"WorkbookLayoutUnreadable", ProblemKind::WorkbookLayoutUnreadable,
     static_cast<int>(UnreadableLayout::InlineStrings) + 1},
    {"WorkbookReaderFailed", ProblemKind::WorkbookReaderFailed, static_cast<int>(ReaderFailure::Thrown) + 1},
};

// nullptr for a kind no reader refuses with.
const RefusalKind* refusalKind(ProblemKind kind)
{
    for (const RefusalKind& known : RefusalKinds)
        if (known.kind == kind)
            return &known;
    return nullptr;
}

// Reads the answer from its start; every step fails on the first byte out of form.
class AnswerParser {
public:
    explicit AnswerParser(std::string_view text) : m_text(text) {}

    std::size_t at() const { return m_at; }
    bool atEnd() const { return m_at == m_text.size(); }

    // On a mismatch the position does not move, so malformedAt reports where the failing field
    // starts.
    bool literal(std::string_view expected)
    {
        if (!m_text.substr(m_at).starts_with(expected))
            return false;
        m_at += expected.size();
        return true;
    }

    // A decimal count of digits only, within 0..maximum.
    bool count(long long maximum, long long& value)
    {
        const char* first = m_text.data() + m_at;
        const char* last = m_text.data() + m_text.size();
        // Demanding a leading digit turns away a minus sign that from_chars would take; a value
        // that overflows long long fails as out of range. Leading zeros pass: "007" reads as 7.
        if (first == last || *first < '0' || *first > '9')
            return false;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || value > maximum)
            return false;
        m_at += static_cast<std::size_t>(end - first);
        return true;
    }

    // A finite number up to the end of its line.
    bool number(double& value)
    {
        const std::size_t lineEnd = m_text.find('\n', m_at);
        // The whole rest of the line must be the number: "27500\n" gives 27500, while "27500x\n"
        // or an empty line fails. The newline is left for the caller. Infinities and NaN, which
        // from_chars accepts, are refused.
        if (lineEnd == std::string_view::npos || lineEnd == m_at)
            return false;
        const char* first = m_text.data() + m_at;
        const char* last = m_text.data() + lineEnd;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value))
            return false;
        m_at = lineEnd;
        return true;
    }

    // One of the reader's refusal kinds by its name, up to the blank after it.
    bool refusalKind(const RefusalKind*& known)
    {
        const std::string_view rest = m_text.substr(m_at);
        // The name runs to the first blank, or to the end of the text when there is none; only an
        // exact match with a table name advances.
        const std::string_view name = rest.substr(0, rest.find(' '));
        for (const RefusalKind& kind : RefusalKinds) {
            if (kind.name == name) {
                known = &kind;
                m_at += name.size();
                return true;
            }
        }
        return false;
    }

    bool bytes(std::size_t length, std::string& value)
    {
        // The position never passes the text's end, so the subtraction cannot wrap.
        if (m_text.size() - m_at < length)
            return false;
        value.assign(m_text.substr(m_at, length));
        m_at += length;
        return true;
    }

    // "<length> <bytes>\n", of at most `maxLength` bytes
    bool sizedText(std::string& value, std::size_t maxLength)
    {
        long long length = 0;
        // The length decides how many bytes are taken, so the value may hold blanks or newlines:
        // "5 ab cd\n" yields "ab cd".
        return count(static_cast<long long>(maxLength), length) && literal(" ") &&
               bytes(static_cast<std::size_t>(length), value) && literal("\n");
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

Problem malformedAt(std::size_t at)
{
    Problem problem = problemOf(ProblemKind::WorkbookReaderFailed);
    problem.code = static_cast<int>(ReaderFailure::AnswerMalformed);
    // The count carries the byte offset where reading stopped.
    problem.count = static_cast<long long>(at);
    return problem;
}

// "R <kind> <code> <row> <column> <error> <count> <limit>\n", "V ...", "W ...".
std::string refusalLines(const Problem& problem)
{
    const RefusalKind* known = refusalKind(problem.kind);
    // A refusal of no kind a reader sends is its own fault: said as thrown.
    if (!known) {
        Problem thrown = problemOf(ProblemKind::WorkbookReaderFailed);
        thrown.code = static_cast<int>(ReaderFailure::Thrown);
        thrown.reason = "a refusal of kind " + std::to_string(static_cast<int>(problem.kind));
        // WorkbookReaderFailed is in the table, so this recursion ends after one step.
        return refusalLines(thrown);
    }
    const auto number = [](long long value) { return " " + std::to_string(value); };
    // V and W give their byte length first, so a value or reason may hold any bytes.
    return "R " + std::string(known->name) + number(problem.code) + number(problem.row) + number(problem.column) +
           number(problem.error) + number(problem.count) + number(problem.limit) + "\n" + "V " +
           std::to_string(problem.value.size()) + " " + problem.value + "\n" + "W " +
           std::to_string(problem.reason.size()) + " " + problem.reason + "\n";
}

// The refusal after its "R ", or false where it breaks the form.
bool readRefusal(AnswerParser& parser, Problem& problem)
{
    const RefusalKind* known = nullptr;
    if (!parser.refusalKind(known))
        return false;
    problem.kind = known->kind;
    long long code = 0;
    long long row = 0;
    long long column = 0;
    long long error = 0;
    constexpr long long Any = std::numeric_limits<long long>::max();
    // A refused cell may lie beyond the rows the answer's cells reach.
    constexpr long long AnyRow = std::numeric_limits<int>::max();
    // Field bounds: the code within the kind's cases, the row up to INT_MAX, the column up to
    // AnswerColumns, the error up to MaxError, count and limit any non-negative long long; so the
    // int casts below keep every value.
    if (!parser.literal(" ") || !parser.count(known->cases - 1, code) || !parser.literal(" ") ||
        !parser.count(AnyRow, row) || !parser.literal(" ") || !parser.count(AnswerColumns, column) ||
        !parser.literal(" ") || !parser.count(MaxError, error) || !parser.literal(" ") ||
        !parser.count(Any, problem.count) || !parser.literal(" ") || !parser.count(Any, problem.limit) ||
        !parser.literal("\n"))
        return false;
    problem.code = static_cast<int>(code);
    problem.row = static_cast<int>(row);
    problem.column = static_cast<int>(column);
    problem.error = static_cast<int>(error);
    // Value and reason each take at most MaxAnswerBytes.
    return parser.literal("V ") && parser.sizedText(problem.value, MaxAnswerBytes) && parser.literal("W ") &&
           parser.sizedText(problem.reason, MaxAnswerBytes);
}

}  // namespace

std::string writeReaderAnswer(const OpenedPlanSheet& opened)
{
    std::string answer(Header);
    if (!opened.sheet) {
        // Without a sheet and without a problem, a default Problem is sent; unless its kind is in
        // RefusalKinds, refusalLines sends it as a thrown reader failure.
        answer += refusalLines(opened.problem.value_or(Problem{}));
    } else {
        const PlanSheet& sheet = *opened.sheet;
        // At most MaxAnswerRows rows, 2 + 226 = 228, of 8 columns; empty cells are left out and
        // texts are cut to MaxAnswerTextBytes.
        for (int row = 1; row <= MaxAnswerRows; ++row) {
            for (int column = 1; column <= AnswerColumns; ++column) {
                const SheetCell cell = sheet.cell(row, column);
                const std::string place = std::to_string(row) + " " + std::to_string(column) + " ";
                if (const auto* number = std::get_if<double>(&cell))
                    answer += "N " + place + numberText(*number) + "\n";
                else if (const auto* text = std::get_if<std::string>(&cell)) {
                    const std::string_view kept = std::string_view(*text).substr(0, MaxAnswerTextBytes);
                    answer += "T " + place + std::to_string(kept.size()) + " " + std::string(kept) + "\n";
                }
            }
            // Row 2 is always read, and the row after the last entry ends the plan.
            if (row > FirstPlanRow && !planGoesOnAfter(sheet, row - 1))
                break;
        }
        // The count is taken from the whole sheet, so a plan longer than the rows sent is still
        // told by its count.
        answer += "E " + std::to_string(planEntryCount(sheet)) + "\n";
    }
    return answer + std::string(End);
}

// Each failure returns malformedAt with the offset reached, so no partly read sheet is ever
// returned.
Result<OpenedPlanSheet> readReaderAnswer(std::string_view text)
{
    AnswerParser parser(text);
    if (!parser.literal(Header))
        return malformedAt(parser.at());
    OpenedPlanSheet answer;
    if (parser.literal("R ")) {
        Problem refusal;
        if (!readRefusal(parser, refusal))
            return malformedAt(parser.at());
        answer.problem = std::move(refusal);
    } else {
        // Cells are held until the E line is read, because AnswerSheet takes the entry count when
        // it is made.
        std::vector<std::pair<std::pair<int, int>, SheetCell>> cells;
        long long lastPlace = 0;  // row * (AnswerColumns + 1) + column of the cell before
        for (;;) {
            const bool isNumber = parser.literal("N ");
            if (!isNumber && !parser.literal("T "))
                break;
            long long row = 0;
            long long column = 0;
            // Rows 1..MaxAnswerRows and columns 1..AnswerColumns, which also keeps
            // AnswerSheet::set within its bounds.
            if (!parser.count(MaxAnswerRows, row) || row < 1 || !parser.literal(" ") ||
                !parser.count(AnswerColumns, column) || column < 1 || !parser.literal(" "))
                return malformedAt(parser.at());
            // With a stride of AnswerColumns + 1, row 1 column 8 is 17 and row 2 column 1 is 19,
            // so places rise strictly only in row, then column order, and a repeated cell fails.
            // lastPlace starts at 0, below the smallest place, 10.
            const long long place = row * (AnswerColumns + 1) + column;
            if (place <= lastPlace)
                return malformedAt(parser.at());
            lastPlace = place;
            SheetCell cell;
            if (isNumber) {
                double number = 0;
                if (!parser.number(number) || !parser.literal("\n"))
                    return malformedAt(parser.at());
                cell = number;
            } else {
                std::string cellText;
                if (!parser.sizedText(cellText, MaxAnswerTextBytes))
                    return malformedAt(parser.at());
                cell = std::move(cellText);
            }
            cells.push_back({{static_cast<int>(row), static_cast<int>(column)}, std::move(cell)});
        }
        long long entries = 0;
        // An answer with a sheet must count at least one entry.
        if (!parser.literal("E ") || !parser.count(MaxEntries, entries) || entries < 1 || !parser.literal("\n"))
            return malformedAt(parser.at());
        auto sheet = std::make_unique<AnswerSheet>(static_cast<int>(entries));
        for (auto& [place, cell] : cells)
            sheet->set(place.first, place.second, std::move(cell));
        answer.sheet = std::move(sheet);
    }
    // Bytes after the end line make the whole answer malformed, sheet or refusal alike.
    if (!parser.literal(End) || !parser.atEnd())
        return malformedAt(parser.at());
    return answer;
}

}  // namespace toolbox::finder
