#include "triggers/GpsPlanSvg.h"
#include "triggers/GpsPlan.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace gpsplan {

namespace {

constexpr double kWidth = 640, kMargin = 24, kTop = 48, kLine = 18;
constexpr double kPlanWidth = kWidth - 2 * kMargin;

QString num(double v) { return QString::number(v, 'f', 2); }

// A text as XML can hold it: a character XML 1.0 does not allow (a control character, a
// lone surrogate, U+FFFE) becomes U+FFFD, as names of a card file may hold any of them.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 || u == '\t' || u == '\n' || u == '\r') && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF;
        out += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

class SvgOut {
public:
    explicit SvgOut(QXmlStreamWriter& w) : w_(w) {}
    void text(double x, double y, const QString& s, const char* anchor = "start", const char* weight = nullptr) {
        w_.writeStartElement(QStringLiteral("text"));
        w_.writeAttribute(QStringLiteral("x"), num(x));
        w_.writeAttribute(QStringLiteral("y"), num(y));
        if (QLatin1String(anchor) != QLatin1String("start")) w_.writeAttribute(QStringLiteral("text-anchor"), QLatin1String(anchor));
        if (weight) w_.writeAttribute(QStringLiteral("font-weight"), QLatin1String(weight));
        w_.writeCharacters(xmlSafe(s));
        w_.writeEndElement();
    }
    void line(double x1, double y1, double x2, double y2, const QString& id = {}) {
        w_.writeStartElement(QStringLiteral("line"));
        if (!id.isEmpty()) w_.writeAttribute(QStringLiteral("id"), id);
        w_.writeAttribute(QStringLiteral("x1"), num(x1));
        w_.writeAttribute(QStringLiteral("y1"), num(y1));
        w_.writeAttribute(QStringLiteral("x2"), num(x2));
        w_.writeAttribute(QStringLiteral("y2"), num(y2));
        w_.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#000000"));
        w_.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("2"));
        w_.writeEndElement();
    }
    void group(const char* id) {
        w_.writeStartElement(QStringLiteral("g"));
        w_.writeAttribute(QStringLiteral("id"), QLatin1String(id));
    }
    void end() { w_.writeEndElement(); }

private:
    QXmlStreamWriter& w_;
};

// A colour mixed with white: the fill of a circle, opaque, so that any picture viewer shows
// it alike (the outlines are drawn over all fills).
QString pale(const char* hex, double amount) {
    const uint rgb = QString::fromLatin1(hex + 1).toUInt(nullptr, 16);
    QString out = QStringLiteral("#");
    for (int shift : {16, 8, 0}) {
        const double c = double((rgb >> shift) & 0xFF);
        out += QStringLiteral("%1").arg(int(std::lround(255.0 - (255.0 - c) * amount)), 2, 16, QLatin1Char('0'));
    }
    return out;
}

void circle(QXmlStreamWriter& w, const Circle& c, const PlanFrame& f) {
    w.writeStartElement(QStringLiteral("circle"));
    w.writeAttribute(QStringLiteral("cx"), num(f.px(c.x)));
    w.writeAttribute(QStringLiteral("cy"), num(f.py(c.y)));
    w.writeAttribute(QStringLiteral("r"), num(c.radiusNm * f.pxPerNm));
}

void circles(QXmlStreamWriter& w, const GpsPlan& plan, const PlanFrame& f, int selectedSlot) {
    // The overlapping circles over the others, the selected one on top.
    std::vector<size_t> order(plan.circles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto rank = [&](size_t i) {
        const Circle& c = plan.circles[i];
        return c.slot == selectedSlot ? 2 : c.overlapping ? 1 : 0;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    // First the areas, then every outline over them.
    w.writeStartElement(QStringLiteral("g"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("areas"));
    for (size_t i : order) {
        const Circle& c = plan.circles[i];
        circle(w, c, f);
        w.writeAttribute(QStringLiteral("fill"), pale(c.overlapping ? kOverlapColour : kCircleColour,
                                                      c.slot == selectedSlot ? 0.35 : c.overlapping ? 0.22 : 0.12));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("g"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("circles"));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    for (size_t i : order) {
        const Circle& c = plan.circles[i];
        const bool selected = c.slot == selectedSlot;
        circle(w, c, f);
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("gps-%1").arg(c.slot));
        w.writeAttribute(QStringLiteral("class"), QLatin1String(c.overlapping ? "overlap" : "trigger"));
        w.writeAttribute(QStringLiteral("stroke"), QLatin1String(selected ? kSelectedColour : c.overlapping ? kOverlapColour : kCircleColour));
        w.writeAttribute(QStringLiteral("stroke-width"), QLatin1String(selected ? "3" : "1.5"));
        w.writeEndElement();
    }
    w.writeEndElement();

    // A small cross at each position, then the labels above it.
    w.writeStartElement(QStringLiteral("path"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("positions"));
    QString d;
    for (const Circle& c : plan.circles) {
        const double x = f.px(c.x), y = f.py(c.y);
        d += QStringLiteral("M%1 %2h6M%3 %4v6").arg(num(x - 3), num(y), num(x), num(y - 3));
    }
    w.writeAttribute(QStringLiteral("d"), d);
    w.writeAttribute(QStringLiteral("stroke"), QStringLiteral("#000000"));
    w.writeAttribute(QStringLiteral("stroke-width"), QStringLiteral("1"));
    w.writeEndElement();
    SvgOut out(w);
    out.group("labels");
    for (const Circle& c : plan.circles)
        out.text(f.px(c.x), f.py(c.y) - 6, c.label, "middle", c.slot == selectedSlot ? "bold" : nullptr);
    out.end();
}

void northArrow(QXmlStreamWriter& w, double x, double y) {
    w.writeStartElement(QStringLiteral("g"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("north"));
    w.writeStartElement(QStringLiteral("path"));
    w.writeAttribute(QStringLiteral("d"), QStringLiteral("M%1 %2l6 18l-6 -5l-6 5z").arg(num(x), num(y)));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000000"));
    w.writeEndElement();
    SvgOut(w).text(x, y - 3, QStringLiteral("N"), "middle", "bold");
    w.writeEndElement();
}

}  // namespace

QByteArray planSvg(const GpsPlan& plan, int selectedSlot) {
    // The plan keeps the circles' proportions, within a sensible height.
    const double spanX = plan.maxX - plan.minX, spanY = plan.maxY - plan.minY;
    const double planHeight = spanX > 0 ? std::clamp(kPlanWidth * spanY / spanX, 200.0, kPlanWidth) : 200.0;
    const PlanFrame f = PlanFrame::fit(plan, kMargin, kTop, kPlanWidth, planHeight);

    const QStringList overlaps = plan.overlapLines(), unplaced = plan.unplacedLines();
    const double listTop = kTop + planHeight + 2.5 * kLine;
    const double height =
        listTop + kLine * double(2 + overlaps.size() + (unplaced.isEmpty() ? 0 : 1 + unplaced.size())) + kMargin;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("width"), num(kWidth));
    w.writeAttribute(QStringLiteral("height"), num(height));
    w.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(num(kWidth), num(height)));
    w.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
    w.writeAttribute(QStringLiteral("font-size"), QStringLiteral("12"));
    w.writeTextElement(QStringLiteral("title"), QStringLiteral("GPS triggers"));
    w.writeStartElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("width"), num(kWidth));
    w.writeAttribute(QStringLiteral("height"), num(height));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    w.writeEndElement();

    SvgOut out(w);
    if (plan.circles.empty()) {
        out.text(kMargin, kTop - 20, QStringLiteral("GPS triggers"), "start", "bold");
        out.text(kWidth / 2, kTop + planHeight / 2, QStringLiteral("There are no GPS triggers to draw."), "middle");
    } else {
        out.text(kMargin, kTop - 20, QStringLiteral("GPS triggers around ") + plan.centreText(), "start", "bold");
        northArrow(w, kWidth - kMargin - 8, kTop - 24);
        circles(w, plan, f, selectedSlot);
        // The scale bar below the plan, about a third of its width.
        const double barNm = scaleBarNm(kPlanWidth / 3.0 / f.pxPerNm);
        const double barY = kTop + planHeight + kLine;
        out.group("scale-bar");
        out.line(kMargin, barY, kMargin + barNm * f.pxPerNm, barY, QStringLiteral("scale-line"));
        out.line(kMargin, barY - 4, kMargin, barY + 4);
        out.line(kMargin + barNm * f.pxPerNm, barY - 4, kMargin + barNm * f.pxPerNm, barY + 4);
        out.text(kMargin + barNm * f.pxPerNm + 8, barY + 4, nmText(barNm) + QStringLiteral(" nm"));
        out.end();
    }

    double y = listTop;
    out.group("overlaps");
    if (overlaps.isEmpty()) {
        out.text(kMargin, y, QStringLiteral("No two GPS trigger circles overlap."));
    } else {
        out.text(kMargin, y, QStringLiteral("Overlapping GPS triggers (both fire at the same place):"), "start", "bold");
        for (const QString& line : overlaps) {
            y += kLine;
            w.writeStartElement(QStringLiteral("text"));
            w.writeAttribute(QStringLiteral("x"), num(kMargin + 12));
            w.writeAttribute(QStringLiteral("y"), num(y));
            w.writeAttribute(QStringLiteral("fill"), QLatin1String(kOverlapColour));
            w.writeCharacters(xmlSafe(line));
            w.writeEndElement();
        }
    }
    out.end();
    if (!unplaced.isEmpty()) {
        out.group("unplaced");
        y += kLine;
        out.text(kMargin, y, QStringLiteral("Not drawn:"), "start", "bold");
        for (const QString& line : unplaced) out.text(kMargin + 12, y += kLine, line);
        out.end();
    }
    if (!plan.circles.empty())
        out.text(kMargin, y + kLine,
                 QStringLiteral("Flat map around the centre's latitude; east-west distances true within %1 %.")
                     .arg(QString::number(std::max(plan.scaleError * 100.0, 0.01), 'f', 2)));
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

}  // namespace gpsplan
