-- Tables of the personnel database: the one description of the schema for both engines.
-- The program turns it into each engine's statements (SchemaScript in storage/Schema.h); the
-- type words below are neutral and mapped per engine:
--   COUNTER   an automatically numbered primary key (SQLite INTEGER PRIMARY KEY AUTOINCREMENT,
--             PostgreSQL SERIAL PRIMARY KEY)
--   DATETIME  a date with time of day (SQLite text 'yyyy-MM-dd[ hh:mm:ss]', PostgreSQL TIMESTAMP);
--             an absent date is the sentinel 1900-08-14, never null
--   CURRENCY  money (SQLite numeric affinity, read back rounded to four decimals; PostgreSQL
--             NUMERIC(19,4), exact)
--   DOUBLE    a binary floating-point number (PostgreSQL DOUBLE PRECISION)
--   BLOB      bytes (PostgreSQL BYTEA)
-- Lines between "-- postgres only" and "-- end" are run on PostgreSQL alone.

CREATE TABLE Employee (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Bm VARCHAR(50),
  F_Sex BOOLEAN DEFAULT false,
  F_Zw VARCHAR(50),
  F_RsBz VARCHAR(255),
  F_educate VARCHAR(50),
  F_xltype VARCHAR(255),
  F_foreign VARCHAR(50),
  F_college VARCHAR(255),
  F_zy VARCHAR(50),
  F_byDate DATETIME,
  F_GL INTEGER,
  F_Grade VARCHAR(50),
  F_BegDate DATETIME,
  F_zzdate DATETIME,
  F_EndDate DATETIME,
  F_ZyZs VARCHAR(100),
  F_Flag BOOLEAN DEFAULT false,
  F_PhotoPath TEXT,
  F_Birthday DATETIME,
  F_sfz VARCHAR(50),
  F_Folk VARCHAR(50),
  F_ZzMm VARCHAR(50),
  F_Degree VARCHAR(50),
  F_Address VARCHAR(255),
  F_Native VARCHAR(50),
  F_Context VARCHAR(50),
  F_Phone VARCHAR(50),
  F_HandPhone VARCHAR(50),
  F_PostCode VARCHAR(50),
  F_Character VARCHAR(200),
  F_MarryIF BOOLEAN DEFAULT false,
  F_IfChild BOOLEAN DEFAULT false,
  F_Child VARCHAR(255),
  F_JbGz CURRENCY,
  F_Relation VARCHAR(255),
  F_ZhPj VARCHAR(255),
  F_Speciality VARCHAR(200),
  F_Mem VARCHAR(255),
  F_Photo BLOB,
  F_Call VARCHAR(50),
  F_Hjxz VARCHAR(50)
);

CREATE TABLE DepartMent (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Parent VARCHAR(50),
  F_Phone VARCHAR(50),
  F_Dutyer VARCHAR(50),
  F_Address VARCHAR(255),
  F_Mem TEXT
);

CREATE TABLE bm (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE education (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE zw (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE Foreigns (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE Grade (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE Context (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE ZzMm (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE Folk (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE DeGree (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE rsbz (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE xltype (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE AWardLx (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE topic (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE sjLx (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE pxtype (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE pxgrade (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE khtype (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE khgrade (
  F_ID COUNTER,
  F_Name VARCHAR(50)
);

CREATE TABLE AWardRec (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Date DATETIME,
  F_department VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Zw VARCHAR(50),
  F_AwardLx VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_Reason TEXT,
  F_thing TEXT,
  F_Result TEXT,
  F_Mem TEXT,
  F_Topic VARCHAR(50),
  F_zrr VARCHAR(50)
);

CREATE TABLE Holiday (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Date DATETIME,
  F_department VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Topic VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_BegDate DATETIME,
  F_EndDate DATETIME,
  F_Reason TEXT,
  F_Flag BOOLEAN DEFAULT false,
  F_Mem TEXT
);

CREATE TABLE PxRec (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(100),
  F_Type VARCHAR(50),
  F_department VARCHAR(50),
  F_Dsr VARCHAR(255),
  F_Fzr VARCHAR(50),
  F_BegDate DATETIME,
  F_EndDate DATETIME,
  F_Time VARCHAR(50),
  F_Address VARCHAR(100),
  F_achieve VARCHAR(50),
  F_Price DOUBLE,
  F_Date DATETIME,
  F_Flag BOOLEAN DEFAULT false,
  F_Mem TEXT,
  f_Qxr VARCHAR(255)
);

CREATE TABLE KhRec (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Type VARCHAR(50),
  F_department VARCHAR(50),
  F_Dsr VARCHAR(255),
  F_Zw VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_KhFs DOUBLE,
  F_Price DOUBLE,
  F_Grade VARCHAR(50),
  F_BegDate DATETIME,
  F_EndDate DATETIME,
  F_Date DATETIME,
  F_Mem VARCHAR(255)
);

CREATE TABLE DdRec (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_DdDate DATETIME,
  F_OldDept VARCHAR(50),
  F_OldZw VARCHAR(50),
  F_OldPay CURRENCY,
  F_Dept VARCHAR(50),
  F_Zw VARCHAR(50),
  F_Pay CURRENCY,
  F_Date DATETIME,
  F_Reason TEXT,
  F_Mem TEXT
);

CREATE TABLE Compact (
  F_ID COUNTER,
  F_CompactCode VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_Dept VARCHAR(50),
  F_CompactType VARCHAR(50),
  F_BegDate DATETIME,
  F_EndDate DATETIME,
  F_EffectDate INTEGER,
  F_TryOutDate INTEGER,
  F_NomalPay CURRENCY,
  F_tryOutPay CURRENCY,
  F_Flag INTEGER,
  F_Date DATETIME,
  F_Mem TEXT
);

CREATE TABLE SalaryM (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Date DATETIME,
  F_Fzr VARCHAR(50),
  F_BegDate DATETIME,
  F_EndDate DATETIME,
  F_JbGz CURRENCY,
  F_Inc CURRENCY,
  F_Dec CURRENCY,
  F_Yf CURRENCY,
  F_Sf CURRENCY,
  F_Mem TEXT,
  F_bai INTEGER,
  F_wushi INTEGER,
  F_shi INTEGER,
  F_wuyuan INTEGER,
  F_yuan INTEGER,
  F_wujiao INTEGER,
  F_jiao INTEGER,
  F_wufen INTEGER,
  F_fen INTEGER
);

CREATE TABLE SalaryD (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Bm VARCHAR(100),
  F_EmpCode VARCHAR(50),
  F_JbGz CURRENCY,
  F_Inc1 CURRENCY,
  F_Inc2 CURRENCY,
  F_Inc3 CURRENCY,
  F_Inc4 CURRENCY,
  F_Inc5 CURRENCY,
  F_Dec1 CURRENCY,
  F_Dec2 CURRENCY,
  F_Dec3 CURRENCY,
  F_Dec4 CURRENCY,
  F_Dec5 CURRENCY,
  F_YfGz CURRENCY,
  F_SfGz CURRENCY,
  F_Mem TEXT
);

CREATE TABLE GzXm (
  F_ID COUNTER,
  F_Name VARCHAR(50),
  F_Flag BOOLEAN DEFAULT false,
  F_Price CURRENCY,
  F_IncDec BOOLEAN DEFAULT false
);

CREATE TABLE SysInfo (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(10),
  F_Manager VARCHAR(50),
  F_Phone VARCHAR(50),
  F_HandPhone VARCHAR(50),
  F_Homepage VARCHAR(255),
  F_Email VARCHAR(255),
  F_BakPath VARCHAR(255),
  F_Enroler VARCHAR(50),
  F_Mem VARCHAR(255)
);

CREATE TABLE OperList (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_PassWord VARCHAR(255),
  F_PartCode VARCHAR(50),
  F_Mem VARCHAR(255),
  F_Flag BOOLEAN DEFAULT false
);

CREATE TABLE PartList (
  F_ID COUNTER,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Mem VARCHAR(255),
  F_Flag BOOLEAN DEFAULT false
);

CREATE TABLE PartLimit (
  F_ID COUNTER,
  F_PartCode VARCHAR(50),
  F_LmtCode VARCHAR(50)
);

CREATE TABLE Limits (
  F_Code VARCHAR(50),
  F_Name VARCHAR(50)
);

CREATE TABLE cfg_grid (
  F_Name VARCHAR(50),
  F_FieldName VARCHAR(50),
  F_Caption VARCHAR(100),
  F_Width INTEGER,
  F_Visible BOOLEAN DEFAULT false,
  F_ReadOnly BOOLEAN DEFAULT false,
  F_Alignment INTEGER,
  F_Order INTEGER
);

CREATE TABLE PostCode (
  F_ID COUNTER,
  F_AreaCode VARCHAR(6),
  F_PostCode VARCHAR(6),
  F_County VARCHAR(50),
  F_Province VARCHAR(50)
);

CREATE TABLE EmpCard (
  F_Code VARCHAR(6),
  F_County VARCHAR(100)
);

CREATE TABLE HandCard (
  F_Bcode INTEGER,
  F_Ecode INTEGER,
  F_Area VARCHAR(50),
  F_City VARCHAR(50),
  F_AreaCode VARCHAR(10),
  F_HandCard VARCHAR(50)
);

CREATE TABLE AuditLog (
  F_ID COUNTER,
  F_OperCode VARCHAR(10),
  F_OperName VARCHAR(20),
  F_Time DATETIME,
  F_Table VARCHAR(30),
  F_Key VARCHAR(60),
  F_Action VARCHAR(10),
  F_Changes TEXT
);

CREATE INDEX idx_employee_name ON Employee (F_Name);
CREATE INDEX idx_department_code ON DepartMent (F_Code);
CREATE INDEX idx_cfg_grid_name ON cfg_grid (F_Name);
CREATE INDEX idx_partlimit ON PartLimit (F_PartCode, F_LmtCode);
CREATE INDEX idx_empcard_code ON EmpCard (F_Code);
CREATE INDEX idx_salaryd_code ON SalaryD (F_Code);

-- postgres only
-- Date functions the statements use.
CREATE FUNCTION year(timestamp) RETURNS integer AS $$ SELECT CAST(extract(year FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
CREATE FUNCTION month(timestamp) RETURNS integer AS $$ SELECT CAST(extract(month FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
CREATE FUNCTION day(timestamp) RETURNS integer AS $$ SELECT CAST(extract(day FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
-- end
