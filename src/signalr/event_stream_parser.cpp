/*
 * Takes the whole, non-blank lines that feed() cuts from the chunks and gathers their `data`
 * values in m_data, which feed() hands out at the next blank line.
 */
#include "event_stream_parser.h"

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

void EventStreamParser::clear()
{
    m_line.clear();
    m_data.clear();
    m_hasData = false;
    m_afterCarriageReturn = false;
    m_atStart = true;
}

void EventStreamParser::readLine(std::string_view line)
{
    if (m_atStart) {
        m_atStart = false;
        if (line.substr(0, byteOrderMark.size()) == byteOrderMark)
            line.remove_prefix(byteOrderMark.size());
    }
    const std::size_t colon = line.find(':');
    if (colon == 0)
        return; // a comment
    // Without a colon the whole line is the name, so a bare `data` adds an empty value.
    const std::string_view field = line.substr(0, colon);
    if (field != "data")
        return;
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    // The flag decides, not m_data.empty(): `data:` and then `data: x` must give LF and x.
    if (m_hasData)
        m_data.push_back('\n');
    m_data.append(value);
    m_hasData = true;
}
