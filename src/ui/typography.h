#pragma once

#include "app_export.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One text role: its font and its line height as a multiple of the size (0: the font's own).
// `lineSpacing` is that height in pixels, baseline to baseline, for `Text.FixedHeight`: a
// proportional line height would multiply the font's own spacing (1.175 em for Public Sans)
// instead of the size.
struct QB_APP_EXPORT TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(double lineSpacing MEMBER lineSpacing CONSTANT)

public:
    QFont font;
    double lineHeight = 0;
    double lineSpacing = 0;
};

// The fourteen text roles in Public Sans, at the current text scale (the platform's factor
// times the user's text size). Every page's text comes from here, so one change of the scale
// redraws all of it.
class QB_APP_EXPORT Typography : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Qb.text")
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(double platformScale READ platformScale CONSTANT)
    Q_PROPERTY(TextStyle displayLarge READ displayLarge NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle displayMedium READ displayMedium NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle displaySmall READ displaySmall NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle headlineMedium READ headlineMedium NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle headlineSmall READ headlineSmall NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle titleLarge READ titleLarge NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle titleMedium READ titleMedium NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle titleSmall READ titleSmall NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle bodyLarge READ bodyLarge NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle bodyMedium READ bodyMedium NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle bodySmall READ bodySmall NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle labelLarge READ labelLarge NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle labelMedium READ labelMedium NOTIFY scaleChanged)
    Q_PROPERTY(TextStyle labelSmall READ labelSmall NOTIFY scaleChanged)

public:
    enum class Role {
        DisplayLarge,
        DisplayMedium,
        DisplaySmall,
        HeadlineMedium,
        HeadlineSmall,
        TitleLarge,
        TitleMedium,
        TitleSmall,
        BodyLarge,
        BodyMedium,
        BodySmall,
        LabelLarge,
        LabelMedium,
        LabelSmall,
    };

    explicit Typography(QObject *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);
    // The system's own text size setting (Windows "Make text bigger"); 1 elsewhere.
    static double platformScale();

    // The scale a page's text is drawn at: the user's text size, except on the classroom
    // stage, where a window too small to hold a question and all its options at that size
    // lowers it (never below the user's own 100 %). The platform's factor is applied on top.
    Q_INVOKABLE static double pageScale(double userScale, bool onStage, double width, double height);
    // How much larger the stage is drawn in a window of its own: laid out as on a laptop's
    // 1440-wide screen and enlarged to fill the window, like a slide. 1 for a window no
    // larger, which keeps the small-window rules of `pageScale`.
    Q_INVOKABLE static double stageGrowth(double width, double height);

    TextStyle style(Role role) const;
    // A role's font at any scale; `Qb.text` uses the current one.
    static TextStyle style(Role role, double scale);

    TextStyle displayLarge() const { return style(Role::DisplayLarge); }
    TextStyle displayMedium() const { return style(Role::DisplayMedium); }
    TextStyle displaySmall() const { return style(Role::DisplaySmall); }
    TextStyle headlineMedium() const { return style(Role::HeadlineMedium); }
    TextStyle headlineSmall() const { return style(Role::HeadlineSmall); }
    TextStyle titleLarge() const { return style(Role::TitleLarge); }
    TextStyle titleMedium() const { return style(Role::TitleMedium); }
    TextStyle titleSmall() const { return style(Role::TitleSmall); }
    TextStyle bodyLarge() const { return style(Role::BodyLarge); }
    TextStyle bodyMedium() const { return style(Role::BodyMedium); }
    TextStyle bodySmall() const { return style(Role::BodySmall); }
    TextStyle labelLarge() const { return style(Role::LabelLarge); }
    TextStyle labelMedium() const { return style(Role::LabelMedium); }
    TextStyle labelSmall() const { return style(Role::LabelSmall); }

    // A role's font at another weight (its size and spacing kept). Views pass the role
    // property itself, so that a change of the text scale reaches them.
    Q_INVOKABLE static QFont withWeight(const TextStyle &style, int weight);
    // A font that keeps its size whatever the text scale: text inside a drawn shape of fixed
    // size (a medal, an avatar).
    Q_INVOKABLE static QFont fixed(double pixelSize, int weight);
    // `font` made able to draw `text`: names and titles come in any of the classrooms'
    // scripts. Views that show text from outside the program pass it through here.
    Q_INVOKABLE static QFont forText(const QFont &font, const QString &text);

Q_SIGNALS:
    void scaleChanged();

private:
    double m_scale = 1.0;
};
