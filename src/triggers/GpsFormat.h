#pragma once
// The texts of a GPS trigger record: the position of 18 characters, the distance kept
// doubled in the tag, and the distance shown back in the choice box.
#include <QString>
#include <array>
#include <optional>

namespace gpsformat {

// One part of the position text: where it stands, how wide it is, and its pattern
// (digits before the point, digits after it).
struct Field {
    int from, width, intDigits, decimals;
};
inline constexpr Field kLatDegrees{0, 3, 3, 0};   // "000"
inline constexpr Field kLatMinutes{3, 6, 2, 3};   // "00.000"
inline constexpr Field kLonDegrees{9, 3, 3, 0};
inline constexpr Field kLonMinutes{12, 6, 2, 3};
inline constexpr std::array<Field, 4> kFields{kLatDegrees, kLatMinutes, kLonDegrees, kLonMinutes};
inline constexpr int kPositionLength = 18;

// Distances the player can hold: the doubled value must round to 1..255 (one byte).
inline constexpr float kMinDistance = 0.25f;
inline constexpr float kMaxDistance = 127.5f;
inline constexpr int kMaxRadius = 255;
// The distance Apply stores when the box is empty.
inline const QString kDefaultDistance = QStringLiteral("0.5");

// Digits with at most one point, blanks around them allowed ("12", "7.25", ".5", "5.").
bool isNumber(const QString& text);

// The number in text rounded, halves upward, to `decimals` places, with at least `intDigits`
// digits before the point: fixed("7.25", 2, 3) is "07.250", fixed("59.9996", 2, 3) "60.000".
// An empty text gives an empty text; nullopt when the text is not a number.
std::optional<QString> fixed(const QString& text, int intDigits, int decimals);

// The box's text in its field's pattern; nullopt when it is empty, not a number or does not
// fit the field's width: each would shift every field after it.
std::optional<QString> field(const QString& text, const Field& f);

// Whether text is exactly the field's pattern: digits, and the point where the pattern has
// it ("000" for degrees, "00.000" for minutes).
bool inPattern(const QString& text, const Field& f);
// Whether a stored position is exactly the layout above: 18 characters, each field in its
// pattern.
bool isPosition(const QString& position);

// The four parts of a position text, cut at the fixed positions (shorter when the text is).
std::array<QString, 4> splitPosition(const QString& position);

// The distance text as the tag keeps it: doubled, rounded halves upward, three digits
// ("0.5" gives "001", "100" gives "200"); nullopt when it is not a number or outside
// kMinDistance..kMaxDistance.
std::optional<QString> distanceTag(const QString& text);

// The distance a tag stands for, as the shortest decimal text of its half ("1", "0.5").
QString shownDistance(const QString& tag);

}  // namespace gpsformat
