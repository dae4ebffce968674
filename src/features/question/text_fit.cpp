/*
 * Measures wrapped text and searches for a font size that fits. largestSize tries sizes downwards
 * and tallestHeight takes one given size, but both measure through wrappedHeight, so their results
 * agree with each other.
 */
#include "text_fit.h"

#include "ui/typography.h"

#include <QTextLayout>

#include <algorithm>

double TextFit::wrappedHeight(const QString &text, QFont font, int pixelSize, double width)
{
    // Qt does not accept a pixel size of zero or less, hence the minimum of 1.
    font.setPixelSize(std::max(pixelSize, 1));
    // Laid out as the views' text wraps: at word boundaries, and inside a word too long for
    // the line.
    QTextLayout layout(text, Typography::forText(font, text));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes before the height is read: it decides how much text this line takes, and
        // so where the next one starts.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int TextFit::largestSize(const QStringList &texts, const QFont &font, double width, double height, int largest, int smallest)
{
    if (width <= 0 || height <= 0)
        return smallest;
    // From 44 down to 24, sizes 44 to 25 are measured and 24 is returned unmeasured, so the result
    // may still be too tall. An empty list fits at once and gives the largest size.
    for (int size = largest; size > smallest; --size) {
        const bool fits = std::all_of(texts.begin(), texts.end(),
                                      [&](const QString &text) { return wrappedHeight(text, font, size, width) <= height; });
        if (fits)
            return size;
    }
    return smallest;
}

double TextFit::tallestHeight(const QStringList &texts, const QFont &font, double width, int pixelSize)
{
    double tallest = 0;
    for (const QString &text : texts)
        tallest = std::max(tallest, wrappedHeight(text, font, pixelSize, std::max(width, 1.0)));
    return tallest;
}
