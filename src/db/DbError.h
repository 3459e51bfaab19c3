#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A database or procedure failure. `what()` is UTF-8; message() is the text
// shown to the user (the database's own text where there is one).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
