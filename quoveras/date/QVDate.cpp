/*
 * Wraps a time in seconds since 1970 as a saveable, reference-counted object. The local calendar
 * fields are worked out lazily by calendar() and cached. Each setter rewrites one field and lets
 * mktime turn the fields back into seconds, dropping the cache. now() reads one process-wide clock
 * shared by every date, so replacing it changes all later calls.
 */
#include "quoveras/date/QVDate.h"

#include <cmath>
#include <limits>

#include "quoveras/coding/QVCoder.h"

namespace quoveras {

namespace {

const char* const kSecondsKey = "seconds";

// A function-local static, so the clock exists on first use however early setTimeSource or now is
// called.
QVDate::TimeSource& timeSource() {
    static QVDate::TimeSource source;
    return source;
}

// Whole seconds, truncated; values no time_t can hold (or NaN from a damaged save) read as 0.
std::time_t wholeSeconds(double seconds) {
    constexpr double limit = static_cast<double>(std::numeric_limits<std::time_t>::max());
    if (!std::isfinite(seconds) || std::fabs(seconds) >= limit) return 0;
    return static_cast<std::time_t>(seconds);
}

} // namespace

void QVDate::setTimeSource(TimeSource source) {
    timeSource() = std::move(source);
}

double QVDate::now() {
    const TimeSource& source = timeSource();
    // An empty std::function tests false, which is how an empty source falls back to the engine's
    // time of day.
    return source ? source() : cocos2d::utils::gettime();
}

QVDate* QVDate::date() {
    return dateWithSeconds(now());
}

QVDate* QVDate::dateWithSeconds(double seconds) {
    auto* date = new QVDate(seconds);
    date->autorelease();
    return date;
}

const std::tm& QVDate::calendar() const {
    if (!_calendar) {
        _calendar = std::make_unique<std::tm>();
        std::time_t time = wholeSeconds(_seconds);
        // The fields are for the local time zone; a damaged value has already become 0 and so
        // shows the epoch.
        localtime_r(&time, _calendar.get());
    }
    return *_calendar;
}

int QVDate::getDayOfMonth() const {
    return calendar().tm_mday;
}

void QVDate::setDayOfMonth(int day) {
    setCalendarField(&std::tm::tm_mday, day);
}

void QVDate::setHour(int hour) {
    setCalendarField(&std::tm::tm_hour, hour);
}

void QVDate::setMinute(int minute) {
    setCalendarField(&std::tm::tm_min, minute);
}

void QVDate::setSecond(int second) {
    setCalendarField(&std::tm::tm_sec, second);
}

void QVDate::setCalendarField(int std::tm::*field, int value) {
    std::tm fields = calendar();
    fields.*field = value;
    // Let mktime find the daylight-saving state of the new time: keeping the old one puts the
    // midnight after a clock change an hour off.
    fields.tm_isdst = -1;
    std::time_t time = std::mktime(&fields);
    _calendar.reset();
    // When mktime answers -1 the seconds stay unchanged, but the cache is still dropped. Example:
    // setHour(25) rolls over to 01:00 of the next day.
    if (time != static_cast<std::time_t>(-1)) _seconds = static_cast<double>(time);
}

void QVDate::encode(QVCoder* coder) {
    if (coder) coder->encodeDoubleForKey(_seconds, kSecondsKey);
}

void QVDate::decode(QVCoder* coder) {
    if (!coder) return;
    // The current seconds are the default, so a save without the key leaves the date as it was.
    _seconds = coder->decodeDoubleForKey(kSecondsKey, _seconds);
    _calendar.reset();
}

} // namespace quoveras
