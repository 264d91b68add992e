#include "capture/capturaarquivos.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/zipengine.h"
#include "support/arquivosteste.h"
#include "support/banco.h"
#include "support/capturateste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
const QString kDesfeita = QStringLiteral("A captura foi desfeita: o banco de dados não foi alterado.");

// A declaration that captures whole: its start, identification, person responsible, VAF and one
// processing event.
QStringList declaracao(const char *ie, const char *municipio = "001")
{
    auto cab = [&](const char *tipo) { return CabecaRetorno(tipo, ie, municipio); };
    return {cab("0A").poe(19, "RUA A").texto(),
            cab("01")
                .poe(19, "2023")
                .poe(23, "LOJA")
                .poe(58, "01032024")
                .poe(66, "080000")
                .poe(72, "01032024")
                .poe(80, "01032024")
                .poe(159, municipio)
                .poe(162, "01")
                .texto(),
            cab("02").poe(19, "RESP").poe(103, QString(60, u'0')).texto(),
            cab("07").poe(19, "1000").poe(34, "500").poe(49, "0").poe(64, "1000").poe(79, "01").texto(),
            cab("10")
                .poe(19, "2023")
                .poe(23, "05032024")
                .poe(31, "090000")
                .poe(37, "06032024")
                .poe(45, "1")
                .poe(46, "PROT")
                .poe(66, "01")
                .poe(68, "2")
                .poe(69, "S")
                .poe(70, "1000")
                .poe(85, "0")
                .poe(100, "0")
                .poe(115, "900")
                .poe(130, "RESP")
                .poe(144, "0000000000")
                .poe(184, "01")
                .texto()};
}

// A whole return of two municipalities, each closed by its totals record.
QStringList retornoInteiro()
{
    return declaracao("0000000000001") + declaracao("0000000000002") +
           QStringList{TotaisRetorno("001").texto()} + declaracao("0000000000003", "002") +
           QStringList{TotaisRetorno("002").texto()};
}

QStringList ativosInteiros()
{
    return {LinhaAtivoTeste("0000000000001", "001", "C1").texto(),
            LinhaAtivoTeste("0000000000002", "001", "C2").texto(),
            LinhaAtivoTeste("0000000000003", "002", "C3").texto()};
}

// A home holding a whole capture of both kinds, so that a refused capture has something to lose;
// every replacement question is answered Yes.
struct Capturado : CapturaTeste {
    Capturado()
    {
        ui.setRespostaPadrao(UserInterface::Sim);
        GravaZipCaptura(home.arquivo("AT00124.zip"), ativosInteiros());
        GravaZipCaptura(home.arquivo("RT00124.zip"), retornoInteiro());
        EXPECT_TRUE(captura(CapturaArquivos::Ativos, home.arquivo("AT00124.zip")));
        EXPECT_TRUE(captura(CapturaArquivos::Retorno, home.arquivo("RT00124.zip")))
            << ui.textos().join(" | ").toStdString();
        ui.limpa();
    }
    QString ultimos() const
    {
        return LeIni(home.ini(), "Ativos", "Ultimo") + u'|' + LeIni(home.ini(), "Retornos", "Ultimo");
    }
};

QByteArray log()
{
    QFile f(DiretorioSistema() + "LogORBEL.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(RefusedCapture, CutOrMalformedFilesAreRefusedWholeNamingWhereAndChangeNothing)
{
    Capturado c;
    const QString banco = DespejaBanco(c.home.banco());
    const QString ultimos = c.ultimos();
    ASSERT_TRUE(banco.contains("== DECLARACOES (3 linhas)")) << banco.toStdString();

    QStringList cortado = retornoInteiro();
    cortado.removeLast(); // the second municipality's totals
    QStringList semAbertura = retornoInteiro();
    semAbertura.removeAt(5); // the second declaration's 0A: its records would join the first's
    QStringList naoCadastrado = retornoInteiro();
    naoCadastrado.insert(8, CabecaRetorno("08", "0000000000002", "999").poe(19, "001").poe(22, "15").texto());
    QStringList longo = retornoInteiro();
    longo[8] = longo[8].leftJustified(150, u' ') + QString(60, u'9');
    // the first lines tell the kind of file apart; these faults come after them
    QStringList ativos = ativosInteiros() + ativosInteiros();
    for (int i = 3; i < 6; ++i)
        ativos[i] = LinhaAtivoTeste(QString("000000000001%1").arg(i), "002", QString("D%1").arg(i)).texto();
    QStringList ativoCortado = ativos;
    ativoCortado[5].truncate(400);
    QStringList ativoForaDoCadastro = ativos;
    ativoForaDoCadastro << LinhaAtivoTeste("0000000000004", "999", "C4").texto();
    QStringList ativoLongo = ativos;
    ativoLongo[5] += QString(90, u'Z');
    const struct {
        int tipo;
        QStringList linhas;
        QString esperado;
    } casos[] = {
        {CapturaArquivos::Retorno, cortado,
         "não há registro de totais (99) para o município 002, que tem registros no arquivo"},
        {CapturaArquivos::Retorno,
         QStringList{declaracao("0000000000001").mid(0, 2)} + declaracao("0000000000002", "002").mid(0, 1),
         "não há registro de totais (99) para os municípios 001, 002"},
        {CapturaArquivos::Retorno, semAbertura,
         "recusado na linha 6: o registro 01 do IE 0000000000002 não tem antes dele o registro 0A"},
        {CapturaArquivos::Retorno, naoCadastrado, "recusado na linha 9: o município \"999\""},
        {CapturaArquivos::Retorno, longo,
         "recusado na linha 9: ela tem 210 caracteres, e o registro mais longo"},
        {CapturaArquivos::Ativos, ativoCortado, "recusado na linha 6: ela tem 338 caracteres"},
        {CapturaArquivos::Ativos, ativoForaDoCadastro, "recusado na linha 7: o município \"999\""},
        {CapturaArquivos::Ativos, ativoLongo, "recusado na linha 6: ela tem 806 caracteres"},
    };
    for (const auto &caso : casos) {
        const QString zip =
            c.home.arquivo(caso.tipo == CapturaArquivos::Ativos ? "AT00224.zip" : "RT00224.zip");
        GravaZipCaptura(zip, caso.linhas);
        c.ui.limpa();
        EXPECT_FALSE(c.captura(caso.tipo, zip)) << caso.esperado.toStdString();
        const QString texto = c.ui.textos().join(" | ");
        EXPECT_TRUE(texto.contains(caso.esperado)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(kDesfeita)) << texto.toStdString();
        EXPECT_FALSE(texto.contains("finalizada com sucesso")) << texto.toStdString();
        EXPECT_EQ(DespejaBanco(c.home.banco()), banco) << caso.esperado.toStdString();
        EXPECT_EQ(c.ultimos(), ultimos);
        EXPECT_TRUE(QDir(DiretorioTemp()).isEmpty(QDir::Files)) << caso.esperado.toStdString();
    }

    // a NUL inside a value fails its record; the message keeps its line number and the log takes
    // no control byte
    QStringList comNul = retornoInteiro();
    comNul[3].replace(24, 1, QChar(0));
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), comNul);
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")));
    const QString erro = c.ui.textos().filter("GravaRegistro 7 - ").value(0);
    EXPECT_TRUE(erro.contains("Linha 4 do arquivo (registro 07, IE 0000000000001)")) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QChar(0)));
    const QByteArray registrado = log();
    EXPECT_TRUE(registrado.contains("<00>")) << registrado.toStdString();
    for (const QByteArray &linha : registrado.split('\n'))
        for (const char b : linha.chopped(linha.endsWith('\r') ? 1 : 0))
            EXPECT_GE(static_cast<unsigned char>(b), 0x20) << linha.toStdString();
    EXPECT_EQ(DespejaBanco(c.home.banco()), banco);

    // a TOTALREG that differs from the records read is not a reason to refuse: logged and shown
    QStringList contagemDiferente = retornoInteiro();
    contagemDiferente[10] = TotaisRetorno("001").poe(19, "77").texto();
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), contagemDiferente);
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")))
        << c.ui.textos().join(" | ").toStdString();
    const QString aviso = "O registro de totais (99) do município 001 informa 77 registros (TOTALREG); o "
                          "arquivo tem 11 registros e 2 declarações desse município.";
    EXPECT_EQ(c.ui.textos().last(), aviso);
    EXPECT_TRUE(log().contains(aviso.toLatin1()));

    // a TOTALREG that counts the declarations instead is no discrepancy
    contagemDiferente[10] = TotaisRetorno("001").poe(19, "000000002").texto();
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), contagemDiferente);
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")));
    EXPECT_TRUE(c.ui.textos().filter("TOTALREG").isEmpty()) << c.ui.textos().join(" | ").toStdString();
}

TEST(RefusedCapture, AnEndlessLineIsRefusedByItsNumberWithoutFillingMemory)
{
    Capturado c;
    const QString banco = DespejaBanco(c.home.banco());
    QTemporaryDir dir;
    QFile f(dir.filePath("PT00224.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &l : declaracao("0000000000001") + declaracao("0000000000002").mid(0, 1))
        f.write((l + "\r\n").toLatin1());
    const QByteArray bloco(1 << 20, '7');
    f.write("070010000000000002");
    for (int i = 0; i < 96; ++i) // a 96 MB seventh line
        f.write(bloco);
    f.close();
    ZipEngine().adiciona(c.home.arquivo("RT00224.zip"), f.fileName());
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")));
    rusage depois{};
    getrusage(RUSAGE_SELF, &depois);
    EXPECT_LT(depois.ru_maxrss - antes.ru_maxrss, 32 * 1024) << "kB more at the peak";
    EXPECT_TRUE(c.ui.textos().last().contains("recusado na linha 7: ela tem mais de 4096 caracteres"))
        << c.ui.textos().join(" | ").toStdString();
    EXPECT_EQ(DespejaBanco(c.home.banco()), banco);
}

TEST(RefusedCapture, ACaptureWhoseLastFileNameCannotBeWrittenIsUndone)
{
    Capturado c;
    const QString banco = DespejaBanco(c.home.banco());
    SomenteLeitura protegido(c.home.ini());
    if (!protegido.feito())
        GTEST_SKIP() << "this file system cannot make ORBEL.ini read-only";
    QStringList outro = retornoInteiro();
    outro.removeAt(1); // one declaration less: the replacement would show
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), outro);
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")));
    EXPECT_TRUE(c.ui.textos().join(" | ").contains(kDesfeita)) << c.ui.textos().join(" | ").toStdString();
    EXPECT_EQ(DespejaBanco(c.home.banco()), banco);
}
