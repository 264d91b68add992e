#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One writer at a time on a program folder. Every operation that writes or replaces the database
// (capture, backup, restore, clean-up, a new database, the base-year change) holds it from its
// start to its end, so that no operation can undo another's work (a backup swapping in a copy
// taken before a capture). A second operation is refused with OrbelError saying the folder is in
// use. The lock is a file in the folder; one left by a process that was killed is taken over.
// Within one process the lock nests: the capture's own clean-up runs under the capture's lock.
class TravaEscrita
{
  public:
    // `operacao` names the refused work in the message ("A cópia de segurança").
    explicit TravaEscrita(const QString &operacao);
    TravaEscrita(const QString &operacao, const QString &pasta);
    ~TravaEscrita();
    TravaEscrita(const TravaEscrita &) = delete;
    TravaEscrita &operator=(const TravaEscrita &) = delete;

    // The lock file of a program folder.
    static QString arquivo(const QString &pasta);

  private:
    QString m_arquivo;
};
