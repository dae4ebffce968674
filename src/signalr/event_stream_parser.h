#pragma once

#include "app_export.h"

#include <cstring>
#include <string>
#include <string_view>

// Reads a `text/event-stream` (Server-Sent Events, as the WHATWG HTML standard defines it) as
// it arrives, in chunks cut anywhere: lines end with CR LF, LF or CR; `data` fields add a line
// to the event's data; a blank line ends the event. Comments (":"), the other fields (`event`,
// `id`, `retry`) and an event without data are skipped; a leading byte order mark is dropped.
// No Qt, no I/O, and no allocation once its buffers have grown to the largest event.
class QB_APP_EXPORT EventStreamParser
{
public:
    // Calls `onData(std::string_view data)` for each event that `chunk` completes, with the
    // data lines joined by LF; the view is good during the call. `onData` returns false to
    // stop reading: the rest of `chunk` is then dropped.
    template<typename OnData>
    void feed(std::string_view chunk, OnData &&onData)
    {
        if (m_afterCarriageReturn && !chunk.empty()) {
            m_afterCarriageReturn = false;
            if (chunk.front() == '\n')
                chunk.remove_prefix(1);
        }
        while (!chunk.empty()) {
            const std::size_t end = lineEnd(chunk);
            if (end == std::string_view::npos) {
                m_line.append(chunk);
                return;
            }
            std::string_view line = chunk.substr(0, end);
            if (chunk[end] == '\n') {
                chunk.remove_prefix(end + 1);
            } else if (end + 1 == chunk.size()) {
                // A CR at the end of the chunk: an LF at the start of the next one is its pair.
                m_afterCarriageReturn = true;
                chunk = {};
            } else {
                chunk.remove_prefix(chunk[end + 1] == '\n' ? end + 2 : end + 1);
            }
            if (!m_line.empty()) {
                m_line.append(line);
                line = m_line;
            }
            if (!line.empty()) {
                readLine(line);
                m_line.clear();
                continue;
            }
            m_line.clear();
            m_atStart = false;
            if (!m_hasData)
                continue;
            m_hasData = false;
            const bool more = onData(std::string_view(m_data));
            m_data.clear();
            if (!more)
                return;
        }
    }

    // Forgets everything read so far, as for a new stream.
    void clear();

private:
    // Where the first line ending in `text` is: its CR or LF; npos when there is none.
    static std::size_t lineEnd(std::string_view text)
    {
        const void *newline = std::memchr(text.data(), '\n', text.size());
        const std::size_t end = newline ? std::size_t(static_cast<const char *>(newline) - text.data()) : text.size();
        if (const void *carriageReturn = std::memchr(text.data(), '\r', end))
            return std::size_t(static_cast<const char *>(carriageReturn) - text.data());
        return newline ? end : std::string_view::npos;
    }

    // One whole line that is not blank.
    void readLine(std::string_view line);

    std::string m_line; // a line cut by the end of a chunk, so far
    std::string m_data; // the data of the event being read, its lines joined by LF
    bool m_hasData = false;
    bool m_afterCarriageReturn = false;
    bool m_atStart = true;
};
