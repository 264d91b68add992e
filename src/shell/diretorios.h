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

// The Database setting of ORBEL.ini as the database client takes it: a plain relative path lies
// inside the program folder (never the current folder); an absolute path, or one on a server
// ("host:path"), stays as written. Blank stays blank.
QString ResolveBanco(const QString &configuracao);
// The server part of a Database setting ("host" or "host/port" of "host:path"), empty for a file
// path ("C:\..." names a drive, not a server).
QString ServidorDoBanco(const QString &configuracao);
// ResolveBanco of the setting in ORBEL.ini; raises "Arquivo INI não encontrado!" without the file.
QString BancoConfigurado();
// What ORBEL.ini stores for a database file: the path relative to `pasta` when the file lies inside
// it, so the folder can be moved or renamed; otherwise the path as given.
QString ConfiguracaoDoBanco(const QString &arquivo, const QString &pasta);

// At a start, empties the scratch folder a capture killed outright left behind (its unpacked
// text), unless a writing operation holds the program folder now.
void LimpaTempAbandonado();
