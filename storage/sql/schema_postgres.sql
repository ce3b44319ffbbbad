-- Tables of the personnel database (PostgreSQL).
-- Dates: timestamp; an absent date is the sentinel 1900-08-14
-- Money: numeric(19,4), exact

CREATE TABLE Employee (
  F_ID SERIAL PRIMARY KEY,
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
  F_byDate TIMESTAMP,
  F_GL INTEGER,
  F_Grade VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_zzdate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_ZyZs VARCHAR(100),
  F_Flag BOOLEAN DEFAULT false,
  F_PhotoPath TEXT,
  F_Birthday TIMESTAMP,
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
  F_JbGz NUMERIC(19,4),
  F_Relation VARCHAR(255),
  F_ZhPj VARCHAR(255),
  F_Speciality VARCHAR(200),
  F_Mem VARCHAR(255),
  F_Photo BYTEA,
  F_Call VARCHAR(50),
  F_Hjxz VARCHAR(50)
);

CREATE TABLE DepartMent (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Parent VARCHAR(50),
  F_Phone VARCHAR(50),
  F_Dutyer VARCHAR(50),
  F_Address VARCHAR(255),
  F_Mem TEXT
);

CREATE TABLE bm (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE education (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE zw (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE Foreigns (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE Grade (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE Context (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE ZzMm (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE Folk (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE DeGree (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE rsbz (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE xltype (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE AWardLx (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE topic (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE sjLx (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE pxtype (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE pxgrade (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE khtype (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE khgrade (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50)
);

CREATE TABLE AWardRec (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Date TIMESTAMP,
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
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Date TIMESTAMP,
  F_department VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Topic VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_Reason TEXT,
  F_Flag BOOLEAN DEFAULT false,
  F_Mem TEXT
);

CREATE TABLE PxRec (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Name VARCHAR(100),
  F_Type VARCHAR(50),
  F_department VARCHAR(50),
  F_Dsr VARCHAR(255),
  F_Fzr VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_Time VARCHAR(50),
  F_Address VARCHAR(100),
  F_achieve VARCHAR(50),
  F_Price DOUBLE PRECISION,
  F_Date TIMESTAMP,
  F_Flag BOOLEAN DEFAULT false,
  F_Mem TEXT,
  f_Qxr VARCHAR(255)
);

CREATE TABLE KhRec (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Type VARCHAR(50),
  F_department VARCHAR(50),
  F_Dsr VARCHAR(255),
  F_Zw VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_KhFs DOUBLE PRECISION,
  F_Price DOUBLE PRECISION,
  F_Grade VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_Date TIMESTAMP,
  F_Mem VARCHAR(255)
);

CREATE TABLE DdRec (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_DdDate TIMESTAMP,
  F_OldDept VARCHAR(50),
  F_OldZw VARCHAR(50),
  F_OldPay NUMERIC(19,4),
  F_Dept VARCHAR(50),
  F_Zw VARCHAR(50),
  F_Pay NUMERIC(19,4),
  F_Date TIMESTAMP,
  F_Reason TEXT,
  F_Mem TEXT
);

CREATE TABLE Compact (
  F_ID SERIAL PRIMARY KEY,
  F_CompactCode VARCHAR(50),
  F_Dsr VARCHAR(50),
  F_Fzr VARCHAR(50),
  F_Dept VARCHAR(50),
  F_CompactType VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_EffectDate INTEGER,
  F_TryOutDate INTEGER,
  F_NomalPay NUMERIC(19,4),
  F_tryOutPay NUMERIC(19,4),
  F_Flag INTEGER,
  F_Date TIMESTAMP,
  F_Mem TEXT
);

CREATE TABLE SalaryM (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Date TIMESTAMP,
  F_Fzr VARCHAR(50),
  F_BegDate TIMESTAMP,
  F_EndDate TIMESTAMP,
  F_JbGz NUMERIC(19,4),
  F_Inc NUMERIC(19,4),
  F_Dec NUMERIC(19,4),
  F_Yf NUMERIC(19,4),
  F_Sf NUMERIC(19,4),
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
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Bm VARCHAR(100),
  F_EmpCode VARCHAR(50),
  F_JbGz NUMERIC(19,4),
  F_Inc1 NUMERIC(19,4),
  F_Inc2 NUMERIC(19,4),
  F_Inc3 NUMERIC(19,4),
  F_Inc4 NUMERIC(19,4),
  F_Inc5 NUMERIC(19,4),
  F_Dec1 NUMERIC(19,4),
  F_Dec2 NUMERIC(19,4),
  F_Dec3 NUMERIC(19,4),
  F_Dec4 NUMERIC(19,4),
  F_Dec5 NUMERIC(19,4),
  F_YfGz NUMERIC(19,4),
  F_SfGz NUMERIC(19,4),
  F_Mem TEXT
);

CREATE TABLE GzXm (
  F_ID SERIAL PRIMARY KEY,
  F_Name VARCHAR(50),
  F_Flag BOOLEAN DEFAULT false,
  F_Price NUMERIC(19,4),
  F_IncDec BOOLEAN DEFAULT false
);

CREATE TABLE SysInfo (
  F_ID SERIAL PRIMARY KEY,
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
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_PassWord VARCHAR(255),
  F_PartCode VARCHAR(50),
  F_Mem VARCHAR(255),
  F_Flag BOOLEAN DEFAULT false
);

CREATE TABLE PartList (
  F_ID SERIAL PRIMARY KEY,
  F_Code VARCHAR(50),
  F_Name VARCHAR(50),
  F_Mem VARCHAR(255),
  F_Flag BOOLEAN DEFAULT false
);

CREATE TABLE PartLimit (
  F_ID SERIAL PRIMARY KEY,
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
  F_ID SERIAL PRIMARY KEY,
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

CREATE INDEX idx_employee_name ON Employee (F_Name);
CREATE INDEX idx_department_code ON DepartMent (F_Code);
CREATE INDEX idx_cfg_grid_name ON cfg_grid (F_Name);
CREATE INDEX idx_partlimit ON PartLimit (F_PartCode, F_LmtCode);
CREATE INDEX idx_empcard_code ON EmpCard (F_Code);
CREATE INDEX idx_salaryd_code ON SalaryD (F_Code);

-- Date functions the statements use.
CREATE FUNCTION year(timestamp) RETURNS integer AS $$ SELECT CAST(extract(year FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
CREATE FUNCTION month(timestamp) RETURNS integer AS $$ SELECT CAST(extract(month FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
CREATE FUNCTION day(timestamp) RETURNS integer AS $$ SELECT CAST(extract(day FROM $1) AS integer) $$ LANGUAGE sql IMMUTABLE;
