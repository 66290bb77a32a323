#pragma once

#include <ctime>
#include <functional>
#include <memory>

#include "quoveras/coding/QVCoding.h"

namespace quoveras {

// A point in time as seconds since 1970-01-01 00:00 UTC, with the local calendar fields worked
// out on demand. Setting a field goes through mktime, so out-of-range values roll over (day 32 of
// January is 1 February) and the fraction of a second is dropped.
class QVDate : public QVCoding {
public:
    // Seconds since 1970 now, from the clock every time-dependent rule of the game reads. Tests
    // replace the clock; an empty source restores the system's time of day.
    using TimeSource = std::function<double()>;
    static void setTimeSource(TimeSource source);
    static double now();

    // The current time.
    static QVDate* date();
    static QVDate* create() { return date(); }
    static QVDate* dateWithSeconds(double seconds);

    double getSeconds() const { return _seconds; }
    int getDayOfMonth() const;
    void setDayOfMonth(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);

    void encode(QVCoder* coder) override;
    void decode(QVCoder* coder) override;

private:
    explicit QVDate(double seconds) : _seconds(seconds) {}
    const std::tm& calendar() const;
    void setCalendarField(int std::tm::*field, int value);

    double _seconds;
    // Local calendar fields of _seconds; dropped whenever _seconds changes.
    mutable std::unique_ptr<std::tm> _calendar;
};

} // namespace quoveras
