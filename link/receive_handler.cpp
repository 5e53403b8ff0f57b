// SPDX-License-Identifier: GPL-3.0-or-later
// The receive handler: files every received byte as hexadecimal text in RxData
// and tells the waiting transfer code through RxDone that a reply is complete.
#include <cstdint>

#include "hex_text.h"
#include "serial_link.h"

namespace toolbox {

void SerialLink::onPortEvent(PortEvent event)
{
    if (event == PortEvent::Lost) {
        portLost(m_port.errorString());
        return;
    }
    if (event != PortEvent::Received)
        return;

    const Bytes bytes = m_port.readAll();
    if (state.RxMode == 1) {
        for (std::uint8_t byte : bytes) {
            // RxData holds 2049 entries: bytes beyond them are counted but
            // dropped, so the reply still completes.
            if (state.RxCount < RxCapacity)
                state.RxData[state.RxCount] = hexByteText(byte);
            if (state.RxCount < INT16_MAX)
                ++state.RxCount;
        }
        if (state.RxCount >= state.RxExpected) {
            state.RxDone = true;
            state.RxCount = 0;
            discardInput();
        } else {
            state.RxDone = false;
        }
        return;
    }

    // An event that brings no byte is no answer: a stale RxData(0) must not
    // acknowledge a block.
    if (bytes.empty())
        return;
    for (std::uint8_t byte : bytes) {
        state.RxData[0] = hexByteText(byte);
        m_view.logReplyByte(byte);
    }
    state.RxDone = true;
}

}  // namespace toolbox
