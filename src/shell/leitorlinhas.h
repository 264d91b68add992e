#pragma once

#include "shell/orbelerror.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A line longer than a reader's limit: its start was read, the rest never held in memory.
class LinhaLongaDemais : public OrbelError
{
  public:
    LinhaLongaDemais(qint64 linha, qsizetype maximo);
    qint64 linha() const { return m_linha; }

  private:
    qint64 m_linha;
};

// Reads a Windows-1252 text file line by line, never whole, reusing its buffers: the state's files
// run to millions of lines. A line ends at CR LF, LF or a CR alone (files pass through editors of
// every system) and keeps its end-of-line characters; lines of any length are read. A leading
// UTF-8 byte-order mark is dropped and the file is then read as UTF-8, which is what it announces.
// With a limit, a line longer than it (end-of-line characters aside) raises LinhaLongaDemais with
// its number, so that memory stays flat whatever the file holds.
class LeitorLinhas
{
  public:
    // Raises OrbelError when the file cannot be opened. `maximoLinha` 0: lines of any length.
    explicit LeitorLinhas(const QString &arquivo, qsizetype maximoLinha = 0);

    // The next line in `linha`; false at the end of the file.
    bool proxima(QString &linha);
    // The number of the line last read, from 1.
    qint64 numeroLinha() const { return m_numero; }
    // Bytes of the file consumed by the lines read so far (the progress of a whole-file read).
    qint64 bytesLidos() const { return m_f.pos() - (m_fim - m_pos); }
    qint64 tamanho() const { return m_f.size(); }

  private:
    bool enche();

    QFile m_f;
    QByteArray m_bloco, m_linha;
    qsizetype m_pos = 0, m_fim = 0, m_proximoLf = -1;
    qint64 m_numero = 0;
    qsizetype m_maximo = 0;
    bool m_inicio = true, m_utf8 = false;
};
