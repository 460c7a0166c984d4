#pragma once
// A latitude or longitude between the decimal degrees of GPX (negative south and west) and
// the degrees and minutes a GPS trigger keeps (the hemisphere apart).
#include <QString>
#include <optional>

namespace gpxposition {

inline constexpr int kMaxLatitude = 90;
inline constexpr int kMaxLongitude = 180;

struct Angle {
    enum class Status { Ok, NotANumber, OutOfRange } status = Status::NotANumber;
    QString degrees;        // "045"
    QString minutes;        // "30.500", rounded as Apply rounds the minutes box
    bool negative = false;  // south or west; a written "-0" counts
};

// A decimal text ("-45.508333", "+9.1208", "7") as degrees and minutes. Minutes that round
// to 60 count as one degree more. OutOfRange beyond maxDegrees either way.
Angle fromDecimal(const QString& text, int maxDegrees);

// Degrees and minutes in their patterns ("045", "30.500") as decimal degrees with nine
// decimals, "-" in front when negative (also for zero, so the hemisphere comes back);
// nullopt when they are not in their patterns or the angle lies beyond maxDegrees.
std::optional<QString> toDecimal(const QString& degrees, const QString& minutes, bool negative, int maxDegrees);

}  // namespace gpxposition
