// SPDX-License-Identifier: GPL-3.0-or-later
#include "transponder_table.h"

#include <libdvbv5/dvb-file.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

#include "plan/input_file.h"
#include "plan/private_file_copy.h"

namespace toolbox::satellites {

namespace {

struct FileFree {
    // Frees the parsed table with the library's own function on every return path.
    void operator()(dvb_file* file) const { dvb_file_free(file); }
};

Polarisation polarisationOf(std::uint32_t value)
{
    // Any value other than these four becomes None, and satelliteChannels then leaves that
    // transponder out.
    switch (value) {
    case POLARIZATION_H:
        return Polarisation::Horizontal;
    case POLARIZATION_V:
        return Polarisation::Vertical;
    case POLARIZATION_L:
        return Polarisation::Left;
    case POLARIZATION_R:
        return Polarisation::Right;
    default:
        return Polarisation::None;
    }
}

std::uint32_t property(dvb_entry* entry, unsigned command)
{
    // Starts from zero and ignores the call's return value; the caller sees only what is left in
    // `value`.
    std::uint32_t value = 0;
    dvb_retrieve_entry_prop(entry, command, &value);
    return value;
}

std::string lowerCase(std::string text)
{
    // Byte-wise lower-casing of a copy, for matching names in any case.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The problem of `file` that kept it from being read, as the table's.
Problem unreadable(const std::filesystem::path& file, const Problem& cause)
{
    // Keeps the cause's details, such as its error number, count and limit, under the table's
    // kind; the cause's kind replaces the FileRole code it carried.
    Problem problem = cause;
    problem.kind = ProblemKind::TransponderTableUnreadable;
    problem.file = file;
    problem.code = static_cast<int>(cause.kind);
    return problem;
}

}  // namespace

TableRead readTransponderTable(const std::filesystem::path& file)
{
    const Result<std::vector<std::uint8_t>> bytes = readInputFile(file, MaxTableBytes, FileRole::TransponderTable);
    // A missing file gets its own table problem; not regular, too large or unreadable are wrapped
    // by unreadable().
    if (!bytes && bytes.problem().kind == ProblemKind::FileMissing)
        return {std::nullopt, problemOf(ProblemKind::TransponderTableMissing, file)};
    if (!bytes)
        return {std::nullopt, unreadable(file, bytes.problem())};
    // libdvbv5 reads a table only from a named file.
    const PrivateFileCopy copy(*bytes);
    if (copy.problem())
        return {std::nullopt, unreadable(file, *copy.problem())};
    // The copy must outlive this call, since its path works only while its descriptor is open; any
    // parse failure is reported as TransponderTableNotDvb.
    const std::unique_ptr<dvb_file, FileFree> read(
        dvb_read_file_format(copy.path().c_str(), SYS_DVBS, FILE_DVBV5));
    if (!read)
        return {std::nullopt, problemOf(ProblemKind::TransponderTableNotDvb, file)};
    TransponderTable table;
    // The original file's name, not the copy's, so splitTableName can find the satellite and
    // position in it.
    table.name = file.filename().string();
    for (dvb_entry* entry = read->first_entry; entry; entry = entry->next) {
        Transponder transponder;
        // An entry without a section leaves section empty, which namesTheTransponder treats as
        // naming the satellite.
        if (entry->channel)
            transponder.section = entry->channel;
        transponder.frequency = property(entry, DTV_FREQUENCY);
        transponder.polarisation = polarisationOf(property(entry, DTV_POLARIZATION));
        transponder.symbolRate = property(entry, DTV_SYMBOL_RATE);
        table.transponders.push_back(std::move(transponder));
    }
    // A file that parses but holds no entries is refused too, so a returned table has at least one
    // transponder.
    if (table.transponders.empty())
        return {std::nullopt, problemOf(ProblemKind::TransponderTableEmpty, file)};
    return {std::move(table), std::nullopt};
}

TableListing listTables(const std::filesystem::path& folder, const std::string& filter)
{
    TableListing listing;
    std::error_code error;
    // The error_code overloads do not throw; a folder that cannot be checked is reported as
    // missing.
    if (!std::filesystem::is_directory(folder, error)) {
        listing.problem = problemOf(ProblemKind::TransponderTablesMissing, folder);
        return listing;
    }
    const std::string wanted = lowerCase(filter);
    int seen = 0;
    // Every entry counts toward the limit, matching or not; a crowded folder returns at once with
    // the tables found so far.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (++seen > MaxTablesInFolder) {
            listing.problem = problemOf(ProblemKind::TransponderFolderCrowded, folder);
            listing.problem->limit = MaxTablesInFolder;
            return listing;
        }
        const std::string name = item.path().filename().string();
        // The filter is a substring in any case; an empty filter matches every name.
        if (!item.is_regular_file() || lowerCase(name).find(wanted) == std::string::npos)
            continue;
        // Each candidate is read in full to count its transponders; unreadable ones are left out
        // without a problem.
        const TableRead read = readTransponderTable(item.path());
        if (!read.table)
            continue;
        listing.tables.push_back({name, splitTableName(name).position,
                                  static_cast<int>(read.table->transponders.size())});
    }
    // The error comes from opening the folder for iteration, which then yields no entries.
    if (error) {
        listing.problem = problemOf(ProblemKind::TransponderFolderUnreadable, folder);
        listing.problem->error = error.value();
        return listing;
    }
    // Byte order by name, so upper-case names sort before lower-case ones.
    std::sort(listing.tables.begin(), listing.tables.end(),
              [](const TableSummary& a, const TableSummary& b) { return a.name < b.name; });
    return listing;
}

TableFile findTable(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path given(name);
    // A plain name is tried in the folder first, then relative to the current directory; a name
    // with a folder part is tried only as given.
    const bool plainName = !given.has_parent_path();
    if (plainName && std::filesystem::is_regular_file(folder / given, error))
        return {folder / given, std::nullopt};
    if (std::filesystem::is_regular_file(given, error))
        return {given, std::nullopt};
    // Only plain names need the folder, so its absence is reported before the search in any case.
    if (plainName && !std::filesystem::is_directory(folder, error))
        return {{}, problemOf(ProblemKind::TransponderTablesMissing, folder)};
    // Names are matched as the listing's search matches them: in any case.
    if (plainName) {
        const std::string wanted = lowerCase(name);
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            // The first entry matching in any case wins; between names differing only in case, the
            // directory's order decides.
            if (item.is_regular_file(error) && lowerCase(item.path().filename().string()) == wanted)
                return {item.path(), std::nullopt};
        }
    }
    // A plain name that matched nothing is a missing satellite carrying the name asked for; a path
    // is a missing table file.
    if (plainName) {
        Problem problem = problemOf(ProblemKind::SatelliteMissing, folder);
        problem.value = name;
        return {{}, problem};
    }
    return {{}, problemOf(ProblemKind::TransponderTableMissing, given)};
}

}  // namespace toolbox::satellites
