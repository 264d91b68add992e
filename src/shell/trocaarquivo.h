#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Puts `novo` in the place of `vivo` in one step: a rename over the live file (the replacing move
// on Windows), so that at every moment the path holds a whole file, the old one or the new one.
// The old file is kept beside it under a set-aside name until `aposTroca` (may be empty) has
// proven the new one; when that raises, the old file comes back the same way and the error goes
// on. Raises OrbelError when the swap cannot be made; the live file is then untouched.
void TrocaArquivo(const QString &novo, const QString &vivo, const std::function<void()> &aposTroca = {});

// The one step of a swap alone: `de` renamed over `para`, which holds the old file or the new one at
// every moment; false with the system's reason in `erro` when it cannot be done (both stay).
bool SubstituiArquivo(const QString &de, const QString &para, QString *erro);

// The set-aside name of a live file during a swap.
QString ArquivoDeLado(const QString &vivo);

// The files the backup and the restore make beside the database while they work.
inline const QString kCopiaGbak = QStringLiteral("bkp_tmp_Ignore.gbk");
inline const QString kBancoRefeito = QStringLiteral("bkp_tmp_Ignore.gdb");
inline const QString kBancoRestaurado = QStringLiteral("bkp_tmp_Restaura.gdb");
inline const QString kBancoNovo = QStringLiteral("bkp_tmp_Novo.gdb"); // setup --force
QStringList TemporariosDoBanco();
// The restore extracts into a folder of its own inside temp/ named with this prefix.
inline const QString kPastaRestauracao = QStringLiteral("restauracao-");

// Start-up, with no other operation at work: a database file that is missing while a set-aside
// copy of it exists (a swap cut short by an older program) gets that copy back; set-aside copies
// beside a live file and the work files of a run killed outright are removed. Returns the notices
// for the log, one per file brought back or removed.
QStringList ArrumaPastaDoBanco(const QString &vivo);
// The same for the folders a killed restore left in the scratch folder.
QStringList ArrumaPastaTemporaria(const QString &temp);

// A test can make the process die at a named point (environment variable ORBEL_MORRE_EM), as a
// kill would, to prove that each step leaves a working database.
void PontoDeMorte(const char *nome);
