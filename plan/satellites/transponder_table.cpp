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
    void operator()(dvb_file* file) const { dvb_file_free(file); }
};

Polarisation polarisationOf(std::uint32_t value)
{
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
    std::uint32_t value = 0;
    dvb_retrieve_entry_prop(entry, command, &value);
    return value;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string missingFolder(const std::filesystem::path& folder)
{
    return "There are no transponder tables in " + folder.string() +
           ": install the package dtv-scan-tables (apt-get install dtv-scan-tables)";
}

}  // namespace

TableRead readTransponderTable(const std::filesystem::path& file)
{
    const InputFileBytes bytes = readInputFile(file, MaxTableBytes, "a transponder table");
    if (bytes.refusal && bytes.refusal->problem == InputFileProblem::Missing)
        return {std::nullopt, "There is no transponder table " + file.string()};
    if (bytes.refusal)
        return {std::nullopt, "Cannot read " + file.string() + ": " + bytes.refusal->reason};
    // libdvbv5 reads a table only from a named file.
    const PrivateFileCopy copy(bytes.bytes);
    if (copy.problem())
        return {std::nullopt, "Cannot read " + file.string() + ": " + *copy.problem()};
    const std::unique_ptr<dvb_file, FileFree> read(
        dvb_read_file_format(copy.path().c_str(), SYS_DVBS, FILE_DVBV5));
    if (!read)
        return {std::nullopt, file.string() + " is not a DVB v5 channel file"};
    TransponderTable table;
    table.name = file.filename().string();
    for (dvb_entry* entry = read->first_entry; entry; entry = entry->next) {
        Transponder transponder;
        if (entry->channel)
            transponder.section = entry->channel;
        transponder.frequency = property(entry, DTV_FREQUENCY);
        transponder.polarisation = polarisationOf(property(entry, DTV_POLARIZATION));
        transponder.symbolRate = property(entry, DTV_SYMBOL_RATE);
        table.transponders.push_back(std::move(transponder));
    }
    if (table.transponders.empty())
        return {std::nullopt, file.string() + " holds no transponders"};
    return {std::move(table), {}};
}

TableListing listTables(const std::filesystem::path& folder, const std::string& filter)
{
    TableListing listing;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        listing.error = missingFolder(folder);
        return listing;
    }
    const std::string wanted = lowerCase(filter);
    int seen = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (++seen > MaxTablesInFolder) {
            listing.error = folder.string() + " holds more than " + std::to_string(MaxTablesInFolder) +
                            " files; a folder of transponder tables holds fewer";
            return listing;
        }
        const std::string name = item.path().filename().string();
        if (!item.is_regular_file() || lowerCase(name).find(wanted) == std::string::npos)
            continue;
        const TableRead read = readTransponderTable(item.path());
        if (!read.table)
            continue;
        listing.tables.push_back({name, splitTableName(name).position,
                                  static_cast<int>(read.table->transponders.size())});
    }
    if (error) {
        listing.error = "cannot read " + folder.string() + ": " + error.message();
        return listing;
    }
    std::sort(listing.tables.begin(), listing.tables.end(),
              [](const TableSummary& a, const TableSummary& b) { return a.name < b.name; });
    return listing;
}

TableFile findTable(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path given(name);
    const bool plainName = !given.has_parent_path();
    if (plainName && std::filesystem::is_regular_file(folder / given, error))
        return {folder / given, std::nullopt};
    if (std::filesystem::is_regular_file(given, error))
        return {given, std::nullopt};
    if (plainName && !std::filesystem::is_directory(folder, error))
        return {{}, missingFolder(folder)};
    // Names are matched as the listing's search matches them: in any case.
    if (plainName) {
        const std::string wanted = lowerCase(name);
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            if (item.is_regular_file(error) && lowerCase(item.path().filename().string()) == wanted)
                return {item.path(), std::nullopt};
        }
    }
    if (plainName)
        return {{}, "There is no satellite " + name + " in " + folder.string()};
    return {{}, "There is no transponder table " + name};
}

}  // namespace toolbox::satellites
