/*
 * Holds two process-wide callbacks, one supplying the record settings and one taking the clock
 * text, and turns game names into group names.
 */
#include "framework/clRecordSettings.h"

#include "platform/Utf8.h"

#include <cstring>

namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
std::function<clRecordSettings()>& Source()
{
    static std::function<clRecordSettings()> source;
    return source;
}

std::function<void(const char*)>& ClockSink()
{
    static std::function<void(const char*)> sink;
    return sink;
}

} // namespace

void SetRecordSettingsSource(std::function<clRecordSettings()> source)
{
    Source() = std::move(source);
}

clRecordSettings CurrentRecordSettings()
{
    // The source is asked at every call and nothing is cached, so changed settings show at once.
    return Source() ? Source()() : clRecordSettings();
}

std::string GameGroupName(const char* name)
{
    constexpr std::size_t kLongest = 63;
    if (!name)
        return std::string();
    std::string group(name, platform::Utf8PrefixLength(name, std::strlen(name), kLongest));
    // Going byte by byte is enough, since UTF-8 never has a backslash byte inside a longer
    // character.
    for (char& c : group) {
        if (c == '\\')
            c = '/';
    }
    return group;
}

void SetClockTextSink(std::function<void(const char* text)> sink)
{
    ClockSink() = std::move(sink);
}

void ShowClockText(const char* text)
{
    if (ClockSink())
        ClockSink()(text);
}
