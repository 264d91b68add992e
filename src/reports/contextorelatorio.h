#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TdmPrincipal;
class UserInterface;
class SaidaRelatorio;

// How the municipalities of a generation are taken: all in one report, one report each, or one.
enum class ModoMunicipios { Agrupados = 0, Separados = 1, ApenasMunicipio = 2 };

// The run context the report definitions read. The window keeps one for the life of the program:
// the municipality of the last generation survives the window closing.
struct TContextoRelatorio {
    QString CodigoMunicipio; // "0": all municipalities in one report
    QString NomeMunicipio;   // "Todos os Municípios" in that mode
    bool AvisaUsuario = false;
    QString AnoBase;
    QDate DataLimite;    // of the chosen index
    QChar Indice = u'P'; // 'P' provisional, 'D' definitive
    ModoMunicipios Modo = ModoMunicipios::ApenasMunicipio;

    // "Provisório" or "Definitivo".
    QString NomeIndice() const;
    // The limit date as the pages print it, dd/mm/yyyy.
    QString DataLimiteTexto() const;
    // Step of the reports that can run for every municipality together: a code that reads as a
    // whole number of 0 or less means all of them.
    bool TodosMunicipios() const;

    static TContextoRelatorio &DoPrograma();
};

// The values of the context a statement or a caption may take, by name.
enum class ValorContexto { Nenhum, CodigoMunicipio, NomeMunicipio, AnoBase, DataLimite, Indice, NomeIndice };
// The value to bind (dates as dates, the base year as a number) ...
QVariant ValorParaConsulta(const TContextoRelatorio &c, ValorContexto v);
// ... and the text a page prints.
QString TextoDoContexto(const TContextoRelatorio &c, ValorContexto v);

// One report generation: the context, the window's output choices and where pages go.
struct ExecucaoRelatorio {
    ExecucaoRelatorio(TdmPrincipal &dm, UserInterface &ui, TContextoRelatorio &contexto)
        : dm(dm), ui(ui), contexto(contexto)
    {
    }
    TdmPrincipal &dm;
    UserInterface &ui;
    TContextoRelatorio &contexto;
    bool geraArquivoExcel = false; // chkGeraArquivoExcel
    bool diretoImpressora = false; // chkDiretoImpressora
    SaidaRelatorio *saida = nullptr;
    QDate dia = QDate::currentDate(); // names the day folder of the CSV files
    QDateTime momento;                // printed in the page headers; now when invalid
    bool recusada = false;            // the export was refused (no rows), the clerk was told
};
