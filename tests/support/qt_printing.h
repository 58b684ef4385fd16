#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Shows Qt's texts as text in test failures instead of as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
