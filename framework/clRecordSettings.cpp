#include "framework/clRecordSettings.h"

namespace {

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
    return Source() ? Source()() : clRecordSettings();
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
