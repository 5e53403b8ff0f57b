// toolbox-workbook-reader WORKBOOK: reads the plan sheet of one workbook and
// writes its cells, or why it cannot be imported, to standard output in the
// reader's answer form. The tools start it for every import, under limits
// on memory and time, so that a workbook that crashes or exhausts the
// libraries ends only this process.
#include <cstdio>
#include <exception>
#include <string>

#include "finder/reader_answer.h"
#include "finder/workbook/workbook_import.h"

int main(int argc, char* argv[])
{
    using namespace toolbox::finder;
    if (argc != 2) {
        std::fputs("Usage: toolbox-workbook-reader WORKBOOK\n", stderr);
        return 2;
    }
    const std::string workbook = argv[1];
    std::string answer;
    try {
        answer = writeReaderAnswer(openPlanWorkbook(workbook));
    } catch (const std::exception& error) {
        answer = writeReaderAnswer(
            {nullptr, "Cannot import " + workbook + ": the workbook cannot be read (" + error.what() + ")"});
    }
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() &&
                         std::fflush(stdout) == 0;
    // The libraries' clean-up has nothing left to give.
    std::_Exit(written ? 0 : 1);
}
