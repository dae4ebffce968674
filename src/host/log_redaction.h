#pragma once

#include <QString>

// Masks anything in a log line that is or looks like a credential: JSON web tokens, service
// keys, bearer and basic authorisations, and the values of the known secret keys (tokens,
// passwords, keys, a signed address's signature and credential) in JSON, query strings and
// headers, each read whole to its end. A last guard: the program is not meant to log them.
QString redactSecrets(const QString &line);
