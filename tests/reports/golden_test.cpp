#include "reports/configuracaorelatorios.h"
#include "reports/exportacsv.h"
#include "reports/saidapdf.h"
#include "reports/tabelarelatorios.h"
#include "support/arquivosgolden.h"
#include "support/banco.h"
#include "support/capturateste.h"
#include "support/executaorbel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every report built here, from a capture of the generator's state with a fixed seed: the CSV file
// and the laid-out pages are compared with the checked-in files of tests/reports/golden.

TEST(GoldenReports, CsvAndPagesOfEveryItemForTwoMunicipalities)
{
    QTemporaryDir arquivos;
    ASSERT_TRUE(ExecutaGerador(
        arquivos.path(), {"--municipios", "2", "--contribuintes", "80", "--seed", "5", "--ano", "2023"}));

    CapturaTeste t;
    ASSERT_TRUE(t.captura(CapturaArquivos::Ativos, arquivos.filePath("AT0024.zip")));
    ASSERT_TRUE(t.captura(CapturaArquivos::Retorno, arquivos.filePath("RT0024.zip")));
    // every value the two captures stored, exactly: a faster capture must store the same bytes
    ComparaGolden("banco_capturado.txt", DespejaBanco(t.home.banco()).toUtf8());
    t.dm->GravaParametro("DATALIMITE_PROVISORIO", "31/03/2024");
    t.dm->GravaParametro("DATALIMITE_DEFINITIVO", "15/04/2024");

    TContextoRelatorio contexto;
    SaidaPdf saida;
    ConfiguracaoRelatorios config(*t.dm, t.ui, &saida, contexto);
    config.cria();
    config.mostra();
    config.setMomentoImpressao(QDateTime(QDate(2024, 9, 2), QTime(8, 30)));
    const QDate dia(2024, 9, 2);
    for (const QString municipio : {"001", "002"}) {
        for (int item = 0; item <= 7; ++item) {
            // the file the "Separados" walk writes for this municipality: with no row, the header alone
            ExecucaoRelatorio exec{*t.dm, t.ui, contexto};
            contexto.CodigoMunicipio = municipio;
            contexto.NomeMunicipio = config.nomesMunicipios()[config.ListaCodigos().indexOf(municipio)];
            contexto.AvisaUsuario = false;
            contexto.DataLimite = QDate(2024, 3, 31);
            exec.geraArquivoExcel = true;
            exec.dia = dia;
            const QStringList antes = QDir(PastaRelatoriosDoDia(dia)).entryList(QDir::Files);
            TabelaRelatorios::Operacao(item, true)(exec);
            QStringList novos = QDir(PastaRelatoriosDoDia(dia)).entryList(QDir::Files);
            for (const QString &a : antes)
                novos.removeAll(a);
            ASSERT_EQ(novos.size(), 1)
                << "item " << item << " of " << municipio.toStdString() << " wrote no file";
            QFile csv(PastaRelatoriosDoDia(dia) + novos[0]);
            ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
            ComparaGolden(novos[0], csv.readAll());

            // the pages of the preview
            config.escolheRelatorio(item);
            config.escolheModo(ConfiguracaoRelatorios::ApenasMunicipio);
            config.marcaGeraArquivoExcel(false);
            config.gera(dia);
            ComparaGolden(QString(novos[0]).replace(".csv", ".paginas.txt"),
                          Despejo(saida.relatorios().last()).toUtf8());
        }
    }
}
