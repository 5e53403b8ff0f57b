// SPDX-License-Identifier: GPL-3.0-or-later
#include "devsim_options.h"

#include <charconv>
#include <stdexcept>

namespace toolbox::devsim {

// Printed by main for --help and, after the error, for any option it cannot parse; the defaults it
// states (K = 1, 38400 baud) are the ones parseOptions and DeviceLoop apply.
const char* const Usage =
    "usage: devsim [options]\n"
    "A simulated meter or finder on a pseudo-terminal, for trying the tools'\n"
    "downloads without a device: prints \"devsim: listening on /dev/pts/N\"; point\n"
    "TOOLBOX_COM<n> at that path (or at the --link symlink) and start a download.\n"
    "  --link PATH            make PATH a symlink to the slave (for TOOLBOX_COM<n>)\n"
    "  --no-line-timing       pass bytes at once instead of at 38400 baud 8N1\n"
    "  --reply FILE           answer the handshake with the 512 bytes of FILE\n"
    "  --image-out FILE       at each end byte, write the accepted blocks' data to FILE\n"
    "  --report FILE          at the end of each transfer (end byte, hang-up, or the tool\n"
    "                         closing the port part-way), write a short report to FILE\n"
    "  --once                 exit after the first transfer has ended\n"
    "faults (blocks count from 1 in each transfer):\n"
    "  --nak-block N [--nak-times K]   answer 0x15 to the first K good frames of block N (K = 1)\n"
    "  --ack-nak N            answer the first good frame of block N with 0x06 0x15\n"
    "  --nak-ack N            answer the first good frame of block N with 0x15 0x06\n"
    "  --silent-after N       answer block N, then no frame any more\n"
    "  --handshake-bytes K    send only the first K handshake bytes\n"
    "  --hang-up-after N      take block N unanswered and close the line\n";

namespace {

// Takes the whole text as a decimal count of zero or more: "12x" fails because `end` stops short
// of the text's end, "-3" parses but fails the sign check, and a value too big for int gives
// result_out_of_range. std::from_chars takes no leading "+" or blanks, so those fail as well.
int toCount(const std::string& option, const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

}  // namespace

DevsimOptions parseOptions(const std::vector<std::string>& arguments)
{
    DevsimOptions options;
    bool nakTimesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Steps `i` past the value so the loop does not read it as an option. It throws when the
        // option is the last argument, so "--report" with nothing after it is rejected.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(option + " needs a value");
            return arguments[++i];
        };
        // An option given twice keeps its last value; the flags take no value and only set their
        // field.
        if (option == "--link")
            options.linkPath = value();
        else if (option == "--no-line-timing")
            options.lineTiming = false;
        else if (option == "--reply")
            options.replyFile = value();
        else if (option == "--image-out")
            options.imageOut = value();
        else if (option == "--report")
            options.reportFile = value();
        else if (option == "--once")
            options.once = true;
        else if (option == "--nak-block")
            options.faults.nakBlock = toCount(option, value());
        else if (option == "--nak-times") {
            options.faults.nakTimes = toCount(option, value());
            // Set even for "--nak-times 0", so an explicit zero is not replaced by the default
            // below.
            nakTimesGiven = true;
        } else if (option == "--ack-nak" || option == "--nak-ack") {
            // Both options fill one field, so the last one given decides the block, and
            // mixedAckLast keeps which order 0x06 and 0x15 go out in: true for --nak-ack.
            options.faults.mixedAnswerBlock = toCount(option, value());
            options.faults.mixedAckLast = option == "--nak-ack";
        } else if (option == "--silent-after")
            options.faults.silentAfterBlock = toCount(option, value());
        else if (option == "--handshake-bytes")
            options.faults.handshakeBytes = toCount(option, value());
        else if (option == "--hang-up-after")
            options.faults.hangUpAfterBlock = toCount(option, value());
        else
            throw std::invalid_argument("unknown option " + option);
    }
    // Applied after the loop, so the order on the command line does not matter: "--nak-block 2"
    // alone gives K = 1, while "--nak-times 3 --nak-block 2" keeps 3.
    if (options.faults.nakBlock > 0 && !nakTimesGiven)
        options.faults.nakTimes = 1;
    return options;
}

}  // namespace toolbox::devsim
