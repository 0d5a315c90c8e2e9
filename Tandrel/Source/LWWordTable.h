// A table of the words that stand for numbers in synced records: the word of
// a number, the number of a word.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class LWWordTable {
public:
    // Numbers and their words.
    explicit LWWordTable(QList<std::pair<int, QString>> words)
        : _words(std::move(words))
    {
    }
    // The word of number i at index i; an empty word stands for no number.
    LWWordTable(const QStringList& words)
    {
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (!words.at(i).isEmpty())
                _words.append({ int(i), words.at(i) });
        }
    }

    // Empty for a number without a word.
    QString word(int number) const;
    // The first number with that word.
    std::optional<int> code(const QString& word) const;
    // The word of the number; none for a number without one.
    std::optional<QString> wordForNumber(int number) const;
    // The number of the word; fallback for an empty word or one outside the table.
    int numberForWord(const QString& word, int fallback = 0) const;
    const QList<std::pair<int, QString>>& entries() const { return _words; }

private:
    QList<std::pair<int, QString>> _words;
};
