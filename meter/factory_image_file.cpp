// SPDX-License-Identifier: GPL-3.0-or-later
#include "factory_image_file.h"

#include "plan/file_start.h"
#include "plan/hex_byte_text.h"

namespace toolbox::meter {

std::uint8_t transformFactoryByte(std::uint8_t byte)
{
    const auto complement = static_cast<std::uint8_t>(255 - byte);
    return static_cast<std::uint8_t>((complement % 16) * 16 + complement / 16);
}

std::string FactoryImageFile::versionReadout() const
{
    const Result<std::vector<std::uint8_t>> start = readFileStart(m_path, VersionOffset + VersionLength);
    // The status bar has room for the kind of fault only.
    if (!start && start.problem().kind == ProblemKind::FileTooShort)
        return "Ver: " + name() + " too short";
    if (!start)
        return "Ver: " + name() + " missing";
    std::string readout = "Ver:";
    for (int i = VersionOffset; i < VersionOffset + VersionLength; ++i)
        readout += hexByteText((*start)[i]);
    return readout;
}

Result<> FactoryImageFile::loadInto(Image& image, int count) const
{
    // A cut-off file would put zeros or garbage into the meter.
    const Result<std::vector<std::uint8_t>> file = readFileStart(m_path, FileSize);
    if (!file)
        return file.problem();
    for (int o = 0; o < count; ++o)
        image[o] = transformFactoryByte((*file)[HeaderSize + o]);
    return done();
}

}  // namespace toolbox::meter
