/* The demo sales database: what the point-of-sale system of CASA & COZINHA (head store,
   CNPJ 23.456.789/0001-95) recorded for the sales of the demo invoices in demo/invoices.

   scripts/make-demo-db.sh FILE creates the database file and runs this script in it
   (isql-fb). Each sale is found by its invoice number and series; the total is what the
   point of sale recorded. Against the demo folder, most listed invoices match their sale,
   and these do not:
     - 1833/1: no sale recorded (the sale is missing);
     - 3562/1: recorded as 82.29, the invoice says 82.92 (a different amount);
     - the second invoice of the file named 4388 (4389/1, 230.04): the listing takes the
       number from the file name, and sale 4388 recorded 24.90;
     - 4711/1 of the Campinas branch (89.90): this database is the head store's, whose
       sale 4711/1 recorded 156.30.
   Sale 4712/1 was cancelled (its cancellation event is in the folder, not an invoice);
   4713 to 4716 have no file in the folder. */

create table tvendanfce (
  idvenda        integer not null primary key,
  numeronfcce    integer not null,
  serie          integer not null,
  modelo         smallint not null,
  chavenfce      char(44),
  datavenda      timestamp not null,
  cpfcnpjcliente varchar(14),
  formapagamento varchar(20),
  situacao       char(1) default 'A' not null, /* A: authorised, C: cancelled */
  valortotalnfce numeric(15,2) not null
);

create index ix_tvendanfce_numero on tvendanfce (numeronfcce, serie);

insert into tvendanfce values (1, 873, 1, 55, '35120823456789000195550010000008731407182639',
  '2012-08-14 10:21:00', null, 'boleto', 'A', 1494.90);
insert into tvendanfce values (2, 1187, 1, 55, '35160323456789000195550010000011871918273649',
  '2016-03-09 15:02:00', null, 'boleto', 'A', 1011.95);
insert into tvendanfce values (3, 2406, 1, 55, '35190623456789000195550010000024061182736454',
  '2019-06-18 11:45:00', null, 'cartao de credito', 'A', 1901.10);
insert into tvendanfce values (4, 2950, 1, 65, '35200223456789000195650010000029501609123841',
  '2020-02-03 16:30:00', null, 'dinheiro', 'A', 0.75);
insert into tvendanfce values (5, 3562, 1, 65, '35210523456789000195650010000035621273645194',
  '2021-05-21 09:12:00', null, 'pix', 'A', 82.29);
insert into tvendanfce values (6, 4388, 1, 65, '35220923456789000195650010000043881839201740',
  '2022-09-27 13:40:00', null, 'dinheiro', 'A', 24.90);
insert into tvendanfce values (7, 4389, 1, 65, null,
  '2022-09-27 13:52:00', null, 'cartao de debito', 'A', 230.04);
insert into tvendanfce values (8, 4711, 1, 65, '35230323456789000195650010000047111706152434',
  '2023-03-15 10:05:00', null, 'cartao de credito', 'A', 156.30);
insert into tvendanfce values (9, 4711, 2, 65, '35230323456789000195650020000047111481026379',
  '2023-03-15 10:07:00', null, 'dinheiro', 'A', 24.50);
insert into tvendanfce values (10, 4712, 1, 65, '35230323456789000195650010000047121917263543',
  '2023-03-15 10:20:00', null, 'dinheiro', 'C', 47.80);
insert into tvendanfce values (11, 4713, 1, 65, null, '2023-03-15 10:31:00', null, 'pix', 'A', 19.90);
insert into tvendanfce values (12, 4714, 1, 65, null, '2023-03-15 10:48:00', null, 'dinheiro', 'A', 312.00);
insert into tvendanfce values (13, 4715, 1, 65, null, '2023-03-15 11:02:00', null, 'cartao de debito', 'A', 8.50);
insert into tvendanfce values (14, 4716, 2, 65, null, '2023-03-15 11:15:00', null, 'dinheiro', 'A', 64.35);

commit;
