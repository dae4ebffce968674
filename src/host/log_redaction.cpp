#include "log_redaction.h"

#include <QRegularExpression>

namespace {

const QString masked = QStringLiteral("[redacted]");

QString replaced(QString text, const QRegularExpression &pattern, const QString &with)
{
    return text.replace(pattern, with);
}

qsizetype backslashesBefore(const QString &text, qsizetype at)
{
    qsizetype count = 0;
    while (at - count > 0 && text[at - count - 1] == u'\\')
        ++count;
    return count;
}

// Where a quoted value that opened after `from` with `level` backslashes before its quote
// ends (0 in JSON, 1 in JSON quoted once more, as a log of a QString holding JSON shows it,
// 3 in twice): at the first quote whose backslashes are its opening's and escaped backslashes
// of the value. A quote or backslash within the value is escaped once more than that. The
// line's end when it never closes.
qsizetype quotedEnd(const QString &text, qsizetype from, qsizetype level)
{
    for (qsizetype at = text.indexOf(u'"', from); at >= 0; at = text.indexOf(u'"', at + 1)) {
        const qsizetype count = backslashesBefore(text, at);
        if (count >= level && (count - level) % (2 * (level + 1)) == 0)
            return at - level;
    }
    return text.size();
}

// Where a bare value ends: a query's value at its next parameter, a header's or a JSON
// number at the next separator.
qsizetype bareEnd(const QString &text, qsizetype from, QChar assignment)
{
    const QString stops = assignment == u'=' ? QStringLiteral("&#\"'\\") : QStringLiteral(",;}]&\"'\\");
    qsizetype at = from;
    while (at < text.size() && !text[at].isSpace() && !stops.contains(text[at]))
        ++at;
    return at;
}

// The values of the known secret keys, each read whole to its end.
QString maskFields(const QString &line)
{
    // A key ending in one of the secret words (refreshToken, access_token, X-Amz-Signature,
    // X-Amz-Credential, client_secret, …) or Azure's `sig`, its closing quote if any, then
    // `:` or `=`.
    static const QRegularExpression key(
        QStringLiteral("(?<![A-Za-z0-9_.-])(?:[A-Za-z0-9_.-]*(?:token|password|secret|apikey|api_key|authorization"
                       "|code_verifier|signature|credential)|sig)\\\\*\"?\\s*([:=])\\s*"),
                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^(?:Bearer|Basic)\\s+"), QRegularExpression::CaseInsensitiveOption);

    QString text = line;
    qsizetype from = 0;
    for (QRegularExpressionMatch match = key.match(text, from); match.hasMatch(); match = key.match(text, from)) {
        qsizetype start = match.capturedEnd();
        const QChar assignment = match.captured(1).at(0);
        const QRegularExpressionMatch prefix = scheme.match(text.mid(start, 16));
        if (prefix.hasMatch())
            start += prefix.capturedLength();

        if (QStringView(text).sliced(start).startsWith(masked)) {
            from = start + masked.size();
            continue;
        }
        qsizetype level = 0;
        while (start + level < text.size() && text[start + level] == u'\\')
            ++level;
        qsizetype end;
        if (start + level < text.size() && text[start + level] == u'"') {
            start += level + 1;
            end = quotedEnd(text, start, level);
        } else {
            end = bareEnd(text, start, assignment);
        }
        if (end > start) {
            text.replace(start, end - start, masked);
            end = start + masked.size();
        }
        from = std::max(end, match.capturedEnd());
    }
    return text;
}

} // namespace

QString redactSecrets(const QString &line)
{
    // Three base64url parts whose header starts {" : a JWT, with or without its signature.
    static const QRegularExpression jwt(QStringLiteral("eyJ[A-Za-z0-9_-]{6,}(?:\\.[A-Za-z0-9_-]*){0,2}"));
    static const QRegularExpression authorization(QStringLiteral("\\b(Bearer|Basic)\\s+(?!\\[redacted\\])[A-Za-z0-9._~+/=-]+"),
                                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serviceKey(QStringLiteral("\\bsb_(?:publishable|secret)_[A-Za-z0-9_-]+"));

    QString text = replaced(line, jwt, masked);
    text = replaced(std::move(text), serviceKey, masked);
    text = replaced(std::move(text), authorization, QStringLiteral("\\1 ") + masked);
    return maskFields(text);
}
