/*
 * Builds test inputs in fixed-width layouts, packs capture text into zip archives, and makes a
 * file unwritable for the life of a SomenteLeitura guard.
 */
#include "support/arquivosteste.h"

#include "shell/win1252.h"
#include "shell/zipengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

LinhaFixa CabecaRetorno(const char *tipo, const char *ie, const char *municipio)
{
    // 18 columns cover the shared head; poe grows the line for any field past it, as TotaisRetorno
    // does up to column 63 (54 - 1 + 10).
    LinhaFixa l(18);
    l.poe(1, QLatin1String(tipo)).poe(3, QLatin1String(municipio)).poe(6, QLatin1String(ie));
    return l;
}

LinhaFixa TotaisRetorno(const char *municipio)
{
    // Type 99 with an all-zero inscrição, a 0 at column 28 and dates at columns 44 and 54.
    return CabecaRetorno("99", "0000000000000", municipio)
        .poe(28, "0")
        .poe(44, "01/01/2023")
        .poe(54, "31/12/2023");
}

LinhaFixa LinhaAtivoTeste(const QString &ie, const QString &municipio, const QString &cnpj,
                          const QString &nome)
{
    // Each poe writes at its absolute column, so call order does not matter; leftJustified pads
    // but never cuts, so a value longer than its field overwrites the next one.
    LinhaFixa l(716);
    l.poe(1, ie.leftJustified(13)).poe(14, "VP").poe(16, nome.leftJustified(60));
    l.poe(76, "RU").poe(82, QStringLiteral("DAS FLORES").leftJustified(50)).poe(232, "00123");
    l.poe(242, "RUA").poe(245, QStringLiteral("CENTRO").leftJustified(34));
    l.poe(293, "012345")
        .poe(299, "vp")
        .poe(301, "12345678901")
        .poe(326, QStringLiteral("JOSE CONTADOR").leftJustified(33));
    l.poe(442, "31").poe(444, "987654321").poe(453, "1234");
    l.poe(461, "000000000123.45").poe(476, "01").poe(488, "000000000010.00");
    l.poe(510, "3010000").poe(517, municipio).poe(520, "4711302").poe(527, "00");
    l.poe(540, "VP").poe(542, QStringLiteral("alvorada").leftJustified(30)).poe(572, "centro");
    l.poe(600, "bairro novo").poe(620, "Contato@Empresa.COM.BR").poe(670, "002");
    l.poe(673, "000000001000.00").poe(688, "000000002000.00").poe(703, cnpj.leftJustified(14));
    return l;
}

void GravaZipCaptura(const QString &zip, const QStringList &linhas)
{
    QTemporaryDir dir;
    // the state names the text file after the archive, with P for its first letter
    const QString txt =
        dir.filePath(QStringLiteral("P") + QFileInfo(zip).completeBaseName().mid(1) + QStringLiteral(".txt"));
    QFile f(txt);
    f.open(QIODevice::WriteOnly);
    for (const QString &l : linhas)
        f.write(Win1252::encode(l) + "\r\n");
    f.close();
    // Removed first because adiciona adds to an existing archive, keeping its other entries.
    QFile::remove(zip);
    // The text file lives in the temporary folder only until this function returns, after it is
    // packed.
    ZipEngine().adiciona(zip, txt);
}

SomenteLeitura::SomenteLeitura(const QString &arquivo) : m_arquivo(arquivo)
{
    // m_feito records whether protection took, so libera only undoes a change that was made.
    m_feito = protege(true);
}

void SomenteLeitura::libera()
{
    if (m_feito)
        protege(false);
    m_feito = false;
}

bool SomenteLeitura::protege(bool sim)
{
    // The superuser ignores permission bits, so the immutable attribute is set or cleared with
    // chattr; success is chattr exiting with 0.
    if (geteuid() == 0)
        return QProcess::execute("chattr", {sim ? "+i" : "-i", m_arquivo}) == 0;
    // Otherwise the owner keeps only read permission, and release gives read and write to the
    // owner, whatever the file allowed before.
    return QFile::setPermissions(m_arquivo, sim ? QFileDevice::ReadOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
