#include "model/CardValue.h"

QString CardValue::toText() const {
    switch (type_) {
    case Type::Empty: return QString();
    case Type::Integer: return QString::number(int_);
    case Type::Text: return text_;
    case Type::Boolean: return int_ ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

bool CardValue::toBool() const {
    switch (type_) {
    case Type::Empty: return false;
    case Type::Integer:
    case Type::Boolean: return int_ != 0;
    case Type::Text: {
        const QString t = text_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0.0;
    }
    }
    return false;
}

int CardValue::toInt(bool* ok) const {
    bool good = true;
    int result = 0;
    switch (type_) {
    case Type::Empty: result = 0; break;
    case Type::Integer:
    case Type::Boolean: result = int_; break;
    case Type::Text: result = text_.trimmed().toInt(&good); if (!good) result = 0; break;
    }
    if (ok) *ok = good;
    return result;
}

bool CardValue::identical(const CardValue& o) const {
    if (type_ != o.type_) return false;
    if (type_ == Type::Text) return text_ == o.text_;
    return int_ == o.int_;
}
