// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "finder/finder_problems.h"
#include "finder/reader_exchange.h"
#include "plan/private_file_copy.h"

namespace toolbox::finder {

namespace {

constexpr long long WaitingStepMs = 50;

// How the reader ended: its answer, or why there is none (a
// WorkbookReaderFailed without its file).
struct ReaderRun {
    std::string answer;
    std::optional<Problem> failure;
};

Problem readerFailure(ReaderFailure failure)
{
    Problem problem = problemOf(ProblemKind::WorkbookReaderFailed);
    problem.code = static_cast<int>(failure);
    return problem;
}

Problem readerFailure(ReaderFailure failure, int error)
{
    Problem problem = readerFailure(failure);
    problem.error = error;
    return problem;
}

Problem readerLimit(ReaderFailure failure, long long limit)
{
    Problem problem = readerFailure(failure);
    problem.limit = limit;
    return problem;
}

Problem endedBy(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU)
            return readerLimit(ReaderFailure::ProcessorTime, ReaderProcessorSeconds);
        Problem problem = readerFailure(ReaderFailure::Signal);
        problem.count = signal;
        return problem;
    }
    Problem problem = readerFailure(ReaderFailure::ExitStatus);
    problem.count = WEXITSTATUS(status);
    return problem;
}

// The reader's whole environment: nothing of the user's (the tool's own
// settings, library search paths, preloads) reaches it. Under
// AddressSanitizer, whose shadow memory takes terabytes of address space so
// that no limit on address space can hold, the sanitizer itself ends the
// reader beyond the same total of memory.
#ifdef TOOLBOX_ADDRESS_SANITIZED
const std::string ReaderMemoryOption =
    "ASAN_OPTIONS=hard_rss_limit_mb=" + std::to_string(ReaderAddressSpaceBytes / (1024 * 1024));
char* const ReaderEnvironment[] = {const_cast<char*>("PATH=/usr/bin:/bin"),
                                   const_cast<char*>(ReaderMemoryOption.c_str()), nullptr};
#else
char* const ReaderEnvironment[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
#endif

// The child's side between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeReader(const char* program, char* const argv[], int answerPipe, int workbook)
{
    // A group of its own: whatever it starts is killed with it.
    setpgid(0, 0);
    if (dup2(answerPipe, STDOUT_FILENO) < 0 || dup2(workbook, STDIN_FILENO) < 0)
        _exit(127);
    // Nothing of the tool's (its serial port) reaches the reader.
    close_range(3, ~0U, 0);
    const rlimit processor{ReaderProcessorSeconds, ReaderProcessorSeconds + 1};
    const rlimit addressSpace{ReaderAddressSpaceBytes, ReaderAddressSpaceBytes};
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CPU, &processor);
    if (ReaderAddressSpaceLimited)
        setrlimit(RLIMIT_AS, &addressSpace);
    setrlimit(RLIMIT_CORE, &noCore);
    execve(program, argv, ReaderEnvironment);
    _exit(127);
}

// `copy` holds the workbook's bytes as the caller read them: the reader
// reads them from its standard input.
ReaderRun runReader(const WorkbookReader& reader, const std::filesystem::path& workbook, const PrivateFileCopy& copy)
{
    const int bytes = open(copy.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (bytes < 0)
        return {{}, readerFailure(ReaderFailure::NotHandedOver, errno)};
    const std::string program = reader.program.string();
    const std::string file = workbook.string();
    std::vector<char> programArgument(program.begin(), program.end());
    programArgument.push_back('\0');
    std::vector<char> fileArgument(file.begin(), file.end());
    fileArgument.push_back('\0');
    char* const argv[] = {programArgument.data(), fileArgument.data(), nullptr};

    int answerPipe[2];
    if (pipe2(answerPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        close(bytes);
        return {{}, readerFailure(ReaderFailure::NoPipe, error)};
    }
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(answerPipe[0]);
        close(answerPipe[1]);
        close(bytes);
        return {{}, readerFailure(ReaderFailure::NotStarted, error)};
    }
    if (child == 0)
        becomeReader(program.c_str(), argv, answerPipe[1], bytes);
    close(bytes);
    // Set on both sides, so that the group is there whichever runs first.
    setpgid(child, child);
    close(answerPipe[1]);

    ReaderRun run;
    const auto deadline = std::chrono::steady_clock::now() + reader.timeLimit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.failure = readerLimit(ReaderFailure::TookTooLong, reader.timeLimit.count());
            break;
        }
        if (reader.whileWaiting)
            reader.whileWaiting();
        pollfd waiting{answerPipe[0], POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), WaitingStepMs)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;  // the deadline is checked above
        char buffer[65536];
        const ssize_t got = read(answerPipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // the reader closed its end: it has ended or is ending
        run.answer.append(buffer, static_cast<std::size_t>(got));
        if (run.answer.size() > MaxAnswerBytes) {
            run.failure = readerLimit(ReaderFailure::AnswerTooLarge, static_cast<long long>(MaxAnswerBytes));
            break;
        }
    }
    close(answerPipe[0]);
    // A reader that closed its output may still hang on its way out.
    int status = 0;
    while (!run.failure) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        // ECHILD: someone else reaped it (SIGCHLD ignored); its end is unknown.
        if (ended < 0 && errno != EINTR) {
            run.failure = readerFailure(ReaderFailure::EndUnknown, errno);
            kill(-child, SIGKILL);
            return run;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            run.failure = readerLimit(ReaderFailure::TookTooLong, reader.timeLimit.count());
        else
            usleep(1000);
    }
    if (run.failure) {
        kill(-child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        run.failure = endedBy(status);
    }
    return run;
}

}  // namespace

OpenedPlanSheet readPlanWorkbook(const WorkbookReader& reader, const std::filesystem::path& workbook)
{
    // Read once, here, through the bounded door; the reader is handed these
    // bytes and never opens the workbook's name.
    const auto file = readWorkbookBytes(workbook, workbook);
    if (!file)
        return {nullptr, file.problem()};
    const auto failed = [&](Problem problem) {
        problem.file = workbook;
        return OpenedPlanSheet{nullptr, std::move(problem)};
    };
    const auto cannotStart = [&](ReaderFailure failure, int error) {
        Problem problem = readerFailure(failure, error);
        problem.value = reader.program.string();
        return failed(std::move(problem));
    };
    struct stat program {};
    if (stat(reader.program.c_str(), &program) != 0 || access(reader.program.c_str(), X_OK) != 0)
        return cannotStart(ReaderFailure::ProgramUnusable, errno);
    if (!S_ISREG(program.st_mode))
        return cannotStart(ReaderFailure::ProgramNotAFile, 0);
    const PrivateFileCopy copy(*file);
    if (copy.problem())
        return failed(readerFailure(ReaderFailure::NotHandedOver, copy.problem()->error));
    ReaderRun run = runReader(reader, workbook, copy);
    if (run.failure)
        return failed(std::move(*run.failure));
    auto answer = readReaderAnswer(run.answer);
    if (!answer)
        return failed(answer.problem());
    // The reader's refusal names the workbook as the tool does.
    if (answer->problem)
        answer->problem->file = workbook;
    return std::move(*answer);
}

Result<> importPlanWorkbook(const WorkbookReader& reader, const std::filesystem::path& workbook, FinderPlan& plan,
                            const ImportProgress& progress)
{
    plan.channels.clear();
    const OpenedPlanSheet opened = readPlanWorkbook(reader, workbook);
    if (!opened.sheet)
        return opened.problem.value_or(Problem{});
    return importPlanSheet(*opened.sheet, plan, progress);
}

}  // namespace toolbox::finder
