#pragma once

#include "app_export.h"
#include "tokens.h"
#include "typography.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// One soft shadow of a card.
struct QB_APP_EXPORT BoxShadow {
    Q_GADGET
    QML_VALUE_TYPE(boxShadow)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double dx MEMBER dx CONSTANT)
    Q_PROPERTY(double dy MEMBER dy CONSTANT)
    Q_PROPERTY(double blur MEMBER blur CONSTANT)

public:
    QColor color;
    double dx = 0;
    double dy = 0;
    double blur = 0;
};

// The design tokens for views: `Qb.brand`, `Qb.optionColor(i)`, `Qb.text.titleLarge`.
class QB_APP_EXPORT Qb : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

#define QB_TOKEN(name) Q_PROPERTY(QColor name READ name CONSTANT)
    QB_TOKEN(brand)
    QB_TOKEN(brandTint)
    QB_TOKEN(sky)
    QB_TOKEN(coral)
    QB_TOKEN(page)
    QB_TOKEN(danger)
    QB_TOKEN(dangerTint)
    QB_TOKEN(ink)
    QB_TOKEN(inkMuted)
    QB_TOKEN(inkFaint)
    QB_TOKEN(line)
    QB_TOKEN(navy)
    QB_TOKEN(success)
    QB_TOKEN(stageGlow)
    QB_TOKEN(stageDeep)
    QB_TOKEN(stagePanel)
    QB_TOKEN(stageLine)
    QB_TOKEN(stageText)
    QB_TOKEN(stageMuted)
    QB_TOKEN(aqua)
    QB_TOKEN(amber)
    QB_TOKEN(correct)
    QB_TOKEN(gold)
    QB_TOKEN(silver)
    QB_TOKEN(bronze)
#undef QB_TOKEN
    Q_PROPERTY(QVariantList optionColors READ optionColors CONSTANT)
    Q_PROPERTY(QVariantList shadow READ shadow CONSTANT)
    Q_PROPERTY(Typography *text READ text CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)

public:
    explicit Qb(QObject *parent = nullptr);

    static QColor brand()
    {
        return QColor::fromRgba(Tokens::brand);
    }
    static QColor brandTint()
    {
        return QColor::fromRgba(Tokens::brandTint);
    }
    static QColor sky()
    {
        return QColor::fromRgba(Tokens::sky);
    }
    static QColor coral()
    {
        return QColor::fromRgba(Tokens::coral);
    }
    static QColor page()
    {
        return QColor::fromRgba(Tokens::page);
    }
    static QColor danger()
    {
        return QColor::fromRgba(Tokens::danger);
    }
    static QColor dangerTint()
    {
        return QColor::fromRgba(Tokens::dangerTint);
    }
    static QColor ink()
    {
        return QColor::fromRgba(Tokens::ink);
    }
    static QColor inkMuted()
    {
        return QColor::fromRgba(Tokens::inkMuted);
    }
    static QColor inkFaint()
    {
        return QColor::fromRgba(Tokens::inkFaint);
    }
    static QColor line()
    {
        return QColor::fromRgba(Tokens::line);
    }
    static QColor navy()
    {
        return QColor::fromRgba(Tokens::navy);
    }
    static QColor success()
    {
        return QColor::fromRgba(Tokens::success);
    }
    static QColor stageGlow()
    {
        return QColor::fromRgba(Tokens::stageGlow);
    }
    static QColor stageDeep()
    {
        return QColor::fromRgba(Tokens::stageDeep);
    }
    static QColor stagePanel()
    {
        return QColor::fromRgba(Tokens::stagePanel);
    }
    static QColor stageLine()
    {
        return QColor::fromRgba(Tokens::stageLine);
    }
    static QColor stageText()
    {
        return QColor::fromRgba(Tokens::stageText);
    }
    static QColor stageMuted()
    {
        return QColor::fromRgba(Tokens::stageMuted);
    }
    static QColor aqua()
    {
        return QColor::fromRgba(Tokens::aqua);
    }
    static QColor amber()
    {
        return QColor::fromRgba(Tokens::amber);
    }
    static QColor correct()
    {
        return QColor::fromRgba(Tokens::correct);
    }
    static QColor gold()
    {
        return QColor::fromRgba(Tokens::gold);
    }
    static QColor silver()
    {
        return QColor::fromRgba(Tokens::silver);
    }
    static QColor bronze()
    {
        return QColor::fromRgba(Tokens::bronze);
    }

    static QVariantList optionColors();
    // The two shadows of a card, drawn together; a fresh list on each read.
    static QVariantList shadow();
    static QList<BoxShadow> shadows();

    // Option i (from 0) before the reveal: the six colours in turn.
    Q_INVOKABLE static QColor optionColor(int index);
    // "A" for 0, "F" for 5; it does not wrap, so 26 gives the character after "Z".
    Q_INVOKABLE static QString optionLetter(int index);
    // `color` at `alpha` (0..1): the light tints of pills and avatars.
    Q_INVOKABLE static QColor tint(const QColor &color, double alpha);

    Typography *text()
    {
        return &m_text;
    }
    QString iconFamily() const;

private:
    Typography m_text;
};
