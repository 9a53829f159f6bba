-- The operator of the demo folder, as an installation would download it.
INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, TipoOper, RegimeContabile)
  VALUES ('A', 1234, 'Ente di Formazione Dimostrativo', 'EF', 'F');
INSERT INTO Installazione (GrupOpe, Operatore, NumInstall, Versione) VALUES ('A', 1234, 1, 365);
