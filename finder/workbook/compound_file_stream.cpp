// SPDX-License-Identifier: GPL-3.0-or-later
#include "compound_file_stream.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <memory>

#include "finder/finder_problems.h"

namespace toolbox::finder {

namespace {

// Deleter for the libgsf handles below: it drops the object's reference, so each early return in
// readCompoundFileStream releases whatever was opened so far.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GsfHandle = std::unique_ptr<T, Unref>;

// Builds a WorkbookDamaged problem that carries the kind of damage as its code and, when given,
// the words that explain it.
Problem damage(WorkbookDamage what, std::string words = {})
{
    Problem problem = problemOf(ProblemKind::WorkbookDamaged);
    problem.code = static_cast<int>(what);
    problem.reason = std::move(words);
    return problem;
}

// libgsf's own words, when it gave any.
Problem damageOf(GError* error)
{
    // A GError that carries a message becomes Library damage with that message; no error, or one
    // without a message, becomes NotCompoundFile. The error is freed here, so the caller must not
    // free it again.
    Problem problem = error && error->message ? damage(WorkbookDamage::Library, error->message)
                                              : damage(WorkbookDamage::NotCompoundFile);
    if (error)
        g_error_free(error);
    return problem;
}

// The damaged stream's name goes in the problem's value.
Problem streamDamage(WorkbookDamage what, const char* streamName)
{
    Problem problem = damage(what);
    problem.value = streamName;
    return problem;
}

}  // namespace

CompoundFileStream readCompoundFileStream(std::span<const std::uint8_t> file, const char* streamName)
{
    GError* error = nullptr;
    // Read in place: the bytes outlive the input, which does not free them.
    GsfHandle<GsfInput> input(
        gsf_input_memory_new(file.data(), static_cast<gsf_off_t>(file.size()), FALSE));
    if (!input)
        return {std::nullopt, damageOf(error)};
    // Declared after `input`, so it is destroyed first.
    GsfHandle<GsfInfile> compound(gsf_infile_msole_new(input.get(), &error));
    if (!compound)
        return {std::nullopt, damageOf(error)};
    GsfHandle<GsfInput> stream(gsf_infile_child_by_name(compound.get(), streamName));
    // A missing stream gives neither bytes nor a problem: the caller can tell "no such stream"
    // apart from a damaged file.
    if (!stream)
        return {};
    const gsf_off_t size = gsf_input_size(stream.get());
    // A stream lies within its file; a damaged one may claim any size.
    if (size < 0 || static_cast<std::uintmax_t>(size) > file.size())
        return {std::nullopt, streamDamage(WorkbookDamage::StreamDamaged, streamName)};
    // Sized exactly to the stream, which was just checked not to be longer than the file.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty stream skips the read and comes back as an empty vector, not as damage.
    if (size > 0 && !gsf_input_read(stream.get(), static_cast<std::size_t>(size), bytes.data()))
        return {std::nullopt, streamDamage(WorkbookDamage::StreamUnreadable, streamName)};
    return {std::move(bytes), std::nullopt};
}

}  // namespace toolbox::finder
