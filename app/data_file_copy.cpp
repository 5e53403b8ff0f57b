#include "data_file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace toolbox {

namespace {

QString text(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

}  // namespace

std::optional<std::string> copyDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                        std::uintmax_t minimumSize, std::uintmax_t maximumSize)
{
    const QFileInfo info(text(source));
    if (!info.exists())
        return "cannot read " + source.string() + ": no such file";
    if (!info.isFile())
        return "cannot read " + source.string() + ": not a regular file";
    QFile in(text(source));
    if (!in.open(QIODevice::ReadOnly))
        return "cannot read " + source.string() + ": " + in.errorString().toStdString();
    // One byte more than the largest size tells a longer file, however long.
    const QByteArray bytes = in.read(static_cast<qint64>(maximumSize) + 1);
    const auto size = static_cast<std::uintmax_t>(bytes.size());
    if (size < minimumSize) {
        return source.string() + " too short (" + std::to_string(size) + " of " + std::to_string(minimumSize) +
               " bytes)";
    }
    if (size > maximumSize)
        return source.string() + " is longer than " + std::to_string(maximumSize) + " bytes: no such data file";

    if (!QDir().mkpath(text(target.parent_path())))
        return "cannot make the folder " + target.parent_path().string();
    QSaveFile out(text(target));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return "cannot write " + target.string() + ": " + out.errorString().toStdString();
    return std::nullopt;
}

}  // namespace toolbox
