/*
 * Offers a fixed set of text sizes and reads the company list that views pass in as a plain
 * QVariant. The company questions share one conversion step, so they agree on which items count.
 */
#include "settings_rules.h"

#include "auth/auth_api.h"

#include <cmath>

namespace {
// The first size is also the fallback of selectedTextSize, so 1.0 has to stay in front.
constexpr double sizes[] = {1.0, 1.25, 1.5, 1.75};

// The list as views hand it over; anything that is not a company counts as none.
QList<Company> companiesIn(const QVariant &list)
{
    QList<Company> companies;
    for (const QVariant &company : list.toList()) {
        if (company.canConvert<Company>())
            companies.append(company.value<Company>());
    }
    return companies;
}
} // namespace

SettingsRules::SettingsRules(QObject *parent)
    : QObject(parent)
{
}

QVariantList SettingsRules::textSizes()
{
    QVariantList list;
    for (const double size : sizes)
        list.append(size);
    return list;
}

QString SettingsRules::textSizeLabel(double size)
{
    // Rounds to the nearest whole percent: 1.333 gives 133%.
    return QString::number(std::lround(size * 100)) + u'%';
}

double SettingsRules::selectedTextSize(double textScale)
{
    for (const double size : sizes) {
        // Compares with a relative tolerance, so a tiny floating point error still matches; 1.3
        // matches none and gives 1.0.
        if (qFuzzyCompare(size, textScale))
            return size;
    }
    return sizes[0];
}

QString SettingsRules::activeCompanyName(const QVariant &companies, const QString &companyId)
{
    for (const Company &company : companiesIn(companies)) {
        if (company.companyId == companyId)
            return company.name;
    }
    return {};
}

bool SettingsRules::canSwitch(const QVariant &companies)
{
    return companiesIn(companies).size() > 1;
}
