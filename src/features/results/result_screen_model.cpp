#include "result_screen_model.h"

#include "features/resultkit/result_rules.h"
#include "navigation/routes.h"

void ResultScreenModel::setEntry(DataEntry *entry)
{
    if (entry == m_entry)
        return;
    if (m_entry)
        m_entry->disconnect(this);
    m_entry = entry;
    if (entry)
        connect(entry, &DataEntry::changed, this, &ResultScreenModel::refresh);
    Q_EMIT entryChanged();
    refresh();
}

void ResultScreenModel::refresh()
{
    const QVariant value = loaded() ? m_entry->value() : QVariant();
    m_result = value.canConvert<LiveTestResult>() ? value.value<LiveTestResult>() : LiveTestResult{};
    Q_EMIT changed();
}

QString ResultScreenModel::audience() const
{
    return loaded() ? ResultRules::audience(m_result.session) : QString();
}

void ResultScreenModel::reload()
{
    if (m_entry)
        m_entry->reload();
}

void ResultScreenModel::back()
{
    if (!m_router)
        return;
    if (m_router->canGoBack())
        m_router->back();
    else
        m_router->go(Routes::pastResults());
}
