#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// Arguments as a C program's argc and argv, for QApplication, which keeps
// both and may take its own options out of them: the vector must outlive it.
class TArgumentVector {
public:
    explicit TArgumentVector(const QStringList &arguments);
    TArgumentVector(const TArgumentVector &) = delete;
    TArgumentVector &operator=(const TArgumentVector &) = delete;

    int &Count() { return FSize; }
    char **Values() { return FPointers.data(); }

private:
    QList<QByteArray> FBytes;
    std::vector<char *> FPointers;
    int FSize = 0;
};
