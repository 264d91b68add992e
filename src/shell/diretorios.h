#pragma once

#include <QString>

// The program folder and its sub-folders, each ending in a separator.
// The program folder is the executable's unless --home or ORBEL_HOME names another.
void DefineDiretorioSistema(const QString &folder);
QString DiretorioSistema();
QString DiretorioTemp();
QString DiretorioBin();
QString ArquivoIni(); // DiretorioSistema + "ORBEL.ini"

// Deletes the ordinary files directly inside a folder; what cannot be deleted stays, silently.
void EsvaziaDiretorio(const QString &folder);

// The scratch folder belongs to the capture that runs: it marks it with its process number, and a
// start empties a folder whose mark names no live process (a capture killed outright leaves its
// unpacked text there). Another program started meanwhile leaves a running capture's files alone.
void MarcaTempEmUso();
void LimpaTempAbandonado();
