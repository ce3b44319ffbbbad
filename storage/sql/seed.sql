-- Rows a new personnel database must hold.
-- Plain SQL accepted unchanged by SQLite 3 and PostgreSQL 15; the loader splits statements at
-- every line that ends with a semicolon. The code lists and the standards they follow are
-- described in SEED_SOURCES.md beside this file.

-- System operator: number 000, empty password, no role.
INSERT INTO OperList (F_Code, F_Name, F_PassWord, F_PartCode, F_Mem, F_Flag) VALUES ('000', '系统管理员', '', '', '系统超级用户', false);

-- Permission codes, each named after the command it shows or hides.
INSERT INTO Limits (F_Code, F_Name) VALUES
  ('101', '公司信息'),
  ('102', '更改密码'),
  ('103', '权限管理'),
  ('104', '数据服务器'),
  ('105', '数据清理'),
  ('106', '数据备份'),
  ('201', '部门信息管理'),
  ('202', '档案信息资料'),
  ('203', '奖惩信息资料'),
  ('204', '事假信息资料'),
  ('205', '培训信息资料'),
  ('206', '考核信息资料'),
  ('207', '工资项目资料'),
  ('301', '员工档案资料'),
  ('302', '员工档案'),
  ('303', '奖惩记录'),
  ('304', '请假记录'),
  ('305', '培训记录'),
  ('306', '考核记录'),
  ('307', '调动记录'),
  ('308', '合同管理'),
  ('401', '工资单据管理'),
  ('501', '考核分析统计'),
  ('502', '合同分析报表');

-- The ten pay items: 1 to 5 are added to the base pay, 6 to 10 deducted from it.
INSERT INTO GzXm (F_ID, F_Name, F_Flag, F_Price, F_IncDec) VALUES
  (1, '岗位津贴', true, 0, true),
  (2, '加班费', true, 0, true),
  (3, '绩效奖金', true, 0, true),
  (4, '交通补贴', true, 0, true),
  (5, '餐费补贴', true, 0, true),
  (6, '养老保险', true, 0, false),
  (7, '医疗保险', true, 0, false),
  (8, '失业保险', true, 0, false),
  (9, '住房公积金', true, 0, false),
  (10, '个人所得税', true, 0, false);

-- The company's own data: one sample row, to be replaced by the user.
INSERT INTO SysInfo (F_Code, F_Name, F_Manager, F_Phone, F_HandPhone, F_Homepage, F_Email, F_BakPath, F_Enroler, F_Mem) VALUES
  ('启衡示范有限公司', '示范市示范路1号', '张示范', '010-12345678', '13800000000', 'http://www.example.com', 'hr@example.com', '', '李示范', '示例公司资料，请在“公司信息”中改为本公司的资料。');

-- Code tables.

-- Departments (flat list).
INSERT INTO bm (F_Name) VALUES
  ('总经理办公室'), ('人力资源部'), ('财务部'), ('市场部'), ('销售部'), ('技术部'),
  ('生产部'), ('质量部'), ('采购部'), ('仓储部'), ('行政部');

-- Education levels, names after GB/T 4658-2006.
INSERT INTO education (F_Name) VALUES
  ('博士研究生'), ('硕士研究生'), ('大学本科'), ('大学专科'), ('中等专科'), ('职业高中'),
  ('技工学校'), ('普通高中'), ('初中'), ('小学'), ('其他');

-- Positions.
INSERT INTO zw (F_Name) VALUES
  ('董事长'), ('总经理'), ('副总经理'), ('总监'), ('部门经理'), ('部门副经理'),
  ('主管'), ('组长'), ('工程师'), ('会计'), ('出纳'), ('文员'),
  ('销售代表'), ('技术员'), ('操作工'), ('司机'), ('保安'), ('保洁员');

-- Foreign languages.
INSERT INTO Foreigns (F_Name) VALUES
  ('英语'), ('日语'), ('俄语'), ('德语'), ('法语'), ('韩语'),
  ('西班牙语'), ('无');

-- Technical titles and skill levels.
INSERT INTO Grade (F_Name) VALUES
  ('正高级工程师'), ('高级工程师'), ('工程师'), ('助理工程师'), ('技术员'), ('正高级会计师'),
  ('高级会计师'), ('会计师'), ('助理会计师'), ('正高级经济师'), ('高级经济师'), ('经济师'),
  ('助理经济师'), ('高级技师'), ('技师'), ('高级工'), ('中级工'), ('初级工'),
  ('无');

-- Household registration types.
INSERT INTO Context (F_Name) VALUES
  ('非农业户口'), ('农业户口'), ('城镇居民户口'), ('居住证');

-- Political status, short names of GB/T 4762-1984 in code order.
INSERT INTO ZzMm (F_Name) VALUES
  ('中共党员'), ('中共预备党员'), ('共青团员'), ('民革党员'), ('民盟盟员'), ('民建会员'),
  ('民进会员'), ('农工党党员'), ('致公党党员'), ('九三学社社员'), ('台盟盟员'), ('无党派人士'),
  ('群众');

-- The 56 nationalities in the code order of GB/T 3304-1991.
INSERT INTO Folk (F_Name) VALUES
  ('汉族'), ('蒙古族'), ('回族'), ('藏族'), ('维吾尔族'), ('苗族'),
  ('彝族'), ('壮族'), ('布依族'), ('朝鲜族'), ('满族'), ('侗族'),
  ('瑶族'), ('白族'), ('土家族'), ('哈尼族'), ('哈萨克族'), ('傣族'),
  ('黎族'), ('傈僳族'), ('佤族'), ('畲族'), ('高山族'), ('拉祜族'),
  ('水族'), ('东乡族'), ('纳西族'), ('景颇族'), ('柯尔克孜族'), ('土族'),
  ('达斡尔族'), ('仫佬族'), ('羌族'), ('布朗族'), ('撒拉族'), ('毛南族'),
  ('仡佬族'), ('锡伯族'), ('阿昌族'), ('普米族'), ('塔吉克族'), ('怒族'),
  ('乌孜别克族'), ('俄罗斯族'), ('鄂温克族'), ('德昂族'), ('保安族'), ('裕固族'),
  ('京族'), ('塔塔尔族'), ('独龙族'), ('鄂伦春族'), ('赫哲族'), ('门巴族'),
  ('珞巴族'), ('基诺族');

-- Personal status.
INSERT INTO DeGree (F_Name) VALUES
  ('干部'), ('工人'), ('职员'), ('专业技术人员'), ('管理人员'), ('农民工'),
  ('学生'), ('其他');

-- Staffing categories.
INSERT INTO rsbz (F_Name) VALUES
  ('正式员工'), ('合同制'), ('劳务派遣'), ('临时工'), ('实习生'), ('返聘'),
  ('试用期');

-- Kinds of education.
INSERT INTO xltype (F_Name) VALUES
  ('全日制普通高等教育'), ('成人高等教育'), ('高等教育自学考试'), ('网络教育'), ('开放教育'), ('其他');

-- Award and punishment types.
INSERT INTO AWardLx (F_Name) VALUES
  ('嘉奖'), ('记功'), ('记大功'), ('通报表扬'), ('奖金'), ('警告'),
  ('记过'), ('记大过'), ('降级'), ('撤职'), ('留用察看'), ('开除'),
  ('罚款');

-- Award and punishment topics.
INSERT INTO topic (F_Name) VALUES
  ('工作业绩'), ('技术革新'), ('安全生产'), ('考勤纪律'), ('服务质量'), ('见义勇为'),
  ('违反制度');

-- Leave types.
INSERT INTO sjLx (F_Name) VALUES
  ('事假'), ('病假'), ('婚假'), ('产假'), ('陪产假'), ('丧假'),
  ('年休假'), ('探亲假'), ('工伤假'), ('调休');

-- Training types.
INSERT INTO pxtype (F_Name) VALUES
  ('岗前培训'), ('在岗培训'), ('转岗培训'), ('安全培训'), ('技能培训'), ('管理培训'),
  ('外派培训'), ('继续教育');

-- Training results.
INSERT INTO pxgrade (F_Name) VALUES
  ('优秀'), ('良好'), ('合格'), ('不合格'), ('缺考');

-- Assessment types (年度考核 is the yearly assessment).
INSERT INTO khtype (F_Name) VALUES
  ('月度考核'), ('季度考核'), ('年度考核'), ('试用期考核'), ('专项考核');

-- Assessment grades.
INSERT INTO khgrade (F_Name) VALUES
  ('优秀'), ('良好'), ('称职'), ('基本称职'), ('不称职');

-- Grid layouts: one row per column; read-only everywhere; alignment 0 left, 1 centre, 2 right.

-- Employee list, page 基本资料.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('empglyi', 'F_Code', '员工编号', 75, true, true, 0, 0),
  ('empglyi', 'F_Name', '姓名', 70, true, true, 0, 1),
  ('empglyi', 'F_Bm', '部门', 100, true, true, 0, 2),
  ('empglyi', 'F_Sex', '性别', 45, true, true, 1, 3),
  ('empglyi', 'F_Zw', '职务', 80, true, true, 0, 4),
  ('empglyi', 'F_RsBz', '人事编制', 80, true, true, 0, 5),
  ('empglyi', 'F_educate', '学历', 86, true, true, 0, 6),
  ('empglyi', 'F_Grade', '技术职称', 100, true, true, 0, 7),
  ('empglyi', 'F_BegDate', '入职时间', 90, true, true, 1, 8),
  ('empglyi', 'F_zzdate', '转正日期', 90, true, true, 1, 9),
  ('empglyi', 'F_Birthday', '出生日期', 90, true, true, 1, 10),
  ('empglyi', 'F_sfz', '身份证号', 145, true, true, 0, 11),
  ('empglyi', 'F_HandPhone', '手机', 95, true, true, 0, 12),
  ('empglyi', 'F_Folk', '民族', 70, true, true, 0, 13),
  ('empglyi', 'F_ZzMm', '政治面貌', 100, true, true, 0, 14),
  ('empglyi', 'F_JbGz', '基本工资', 80, true, true, 2, 15),
  ('empglyi', 'F_Flag', '离职', 45, true, true, 1, 16),
  ('empglyi', 'F_EndDate', '离职时间', 90, true, true, 1, 17),
  ('empglyi', 'F_xltype', '学历类别', 140, false, true, 0, 18),
  ('empglyi', 'F_foreign', '掌握外语', 70, false, true, 0, 19),
  ('empglyi', 'F_college', '毕业院校', 140, false, true, 0, 20),
  ('empglyi', 'F_zy', '专业', 100, false, true, 0, 21),
  ('empglyi', 'F_byDate', '毕业时间', 90, false, true, 1, 22),
  ('empglyi', 'F_GL', '工龄', 45, false, true, 2, 23),
  ('empglyi', 'F_ZyZs', '获专业证书', 150, false, true, 0, 24),
  ('empglyi', 'F_Degree', '本人身份', 100, false, true, 0, 25),
  ('empglyi', 'F_Address', '籍贯', 100, false, true, 0, 26),
  ('empglyi', 'F_Native', '家庭住址', 180, false, true, 0, 27),
  ('empglyi', 'F_Context', '户口性质', 100, false, true, 0, 28),
  ('empglyi', 'F_Phone', '家庭电话', 100, false, true, 0, 29),
  ('empglyi', 'F_PostCode', '邮编', 60, false, true, 1, 30),
  ('empglyi', 'F_Character', '性格', 150, false, true, 0, 31),
  ('empglyi', 'F_MarryIF', '婚否', 45, false, true, 1, 32),
  ('empglyi', 'F_IfChild', '有无子女', 65, false, true, 1, 33),
  ('empglyi', 'F_Child', '子女状况', 150, false, true, 0, 34),
  ('empglyi', 'F_Relation', '人生信条', 180, false, true, 0, 35),
  ('empglyi', 'F_ZhPj', '其他技能', 180, false, true, 0, 36),
  ('empglyi', 'F_Speciality', '特长', 150, false, true, 0, 37),
  ('empglyi', 'F_Mem', '备注', 180, false, true, 0, 38);

-- Employee list, page 个人资料.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('empgler', 'F_Code', '员工编号', 75, true, true, 0, 0),
  ('empgler', 'F_Name', '姓名', 70, true, true, 0, 1),
  ('empgler', 'F_Sex', '性别', 45, true, true, 1, 2),
  ('empgler', 'F_Birthday', '出生日期', 90, true, true, 1, 3),
  ('empgler', 'F_sfz', '身份证号', 145, true, true, 0, 4),
  ('empgler', 'F_Folk', '民族', 70, true, true, 0, 5),
  ('empgler', 'F_ZzMm', '政治面貌', 100, true, true, 0, 6),
  ('empgler', 'F_Degree', '本人身份', 100, true, true, 0, 7),
  ('empgler', 'F_Address', '籍贯', 100, true, true, 0, 8),
  ('empgler', 'F_Native', '家庭住址', 180, true, true, 0, 9),
  ('empgler', 'F_Context', '户口性质', 100, true, true, 0, 10),
  ('empgler', 'F_Phone', '家庭电话', 100, true, true, 0, 11),
  ('empgler', 'F_HandPhone', '手机', 95, true, true, 0, 12),
  ('empgler', 'F_PostCode', '邮编', 60, true, true, 1, 13),
  ('empgler', 'F_MarryIF', '婚否', 45, true, true, 1, 14),
  ('empgler', 'F_IfChild', '有无子女', 65, true, true, 1, 15),
  ('empgler', 'F_Child', '子女状况', 150, true, true, 0, 16),
  ('empgler', 'F_Bm', '部门', 100, false, true, 0, 17),
  ('empgler', 'F_Zw', '职务', 80, false, true, 0, 18),
  ('empgler', 'F_RsBz', '人事编制', 80, false, true, 0, 19),
  ('empgler', 'F_educate', '学历', 86, false, true, 0, 20),
  ('empgler', 'F_xltype', '学历类别', 140, false, true, 0, 21),
  ('empgler', 'F_foreign', '掌握外语', 70, false, true, 0, 22),
  ('empgler', 'F_college', '毕业院校', 140, false, true, 0, 23),
  ('empgler', 'F_zy', '专业', 100, false, true, 0, 24),
  ('empgler', 'F_byDate', '毕业时间', 90, false, true, 1, 25),
  ('empgler', 'F_GL', '工龄', 45, false, true, 2, 26),
  ('empgler', 'F_Grade', '技术职称', 100, false, true, 0, 27),
  ('empgler', 'F_BegDate', '入职时间', 90, false, true, 1, 28),
  ('empgler', 'F_zzdate', '转正日期', 90, false, true, 1, 29),
  ('empgler', 'F_EndDate', '离职时间', 90, false, true, 1, 30),
  ('empgler', 'F_ZyZs', '获专业证书', 150, false, true, 0, 31),
  ('empgler', 'F_Flag', '离职', 45, false, true, 1, 32),
  ('empgler', 'F_Character', '性格', 150, false, true, 0, 33),
  ('empgler', 'F_JbGz', '基本工资', 80, false, true, 2, 34),
  ('empgler', 'F_Relation', '人生信条', 180, false, true, 0, 35),
  ('empgler', 'F_ZhPj', '其他技能', 180, false, true, 0, 36),
  ('empgler', 'F_Speciality', '特长', 150, false, true, 0, 37),
  ('empgler', 'F_Mem', '备注', 180, false, true, 0, 38);

-- Employee list, page 备注信息.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('empglsan', 'F_Code', '员工编号', 75, true, true, 0, 0),
  ('empglsan', 'F_Name', '姓名', 70, true, true, 0, 1),
  ('empglsan', 'F_Bm', '部门', 100, true, true, 0, 2),
  ('empglsan', 'F_educate', '学历', 86, true, true, 0, 3),
  ('empglsan', 'F_xltype', '学历类别', 140, true, true, 0, 4),
  ('empglsan', 'F_college', '毕业院校', 140, true, true, 0, 5),
  ('empglsan', 'F_zy', '专业', 100, true, true, 0, 6),
  ('empglsan', 'F_byDate', '毕业时间', 90, true, true, 1, 7),
  ('empglsan', 'F_foreign', '掌握外语', 70, true, true, 0, 8),
  ('empglsan', 'F_GL', '工龄', 45, true, true, 2, 9),
  ('empglsan', 'F_ZyZs', '获专业证书', 150, true, true, 0, 10),
  ('empglsan', 'F_Speciality', '特长', 150, true, true, 0, 11),
  ('empglsan', 'F_ZhPj', '其他技能', 180, true, true, 0, 12),
  ('empglsan', 'F_Character', '性格', 150, true, true, 0, 13),
  ('empglsan', 'F_Relation', '人生信条', 180, true, true, 0, 14),
  ('empglsan', 'F_Mem', '备注', 180, true, true, 0, 15),
  ('empglsan', 'F_Sex', '性别', 45, false, true, 1, 16),
  ('empglsan', 'F_Zw', '职务', 80, false, true, 0, 17),
  ('empglsan', 'F_RsBz', '人事编制', 80, false, true, 0, 18),
  ('empglsan', 'F_Grade', '技术职称', 100, false, true, 0, 19),
  ('empglsan', 'F_BegDate', '入职时间', 90, false, true, 1, 20),
  ('empglsan', 'F_zzdate', '转正日期', 90, false, true, 1, 21),
  ('empglsan', 'F_EndDate', '离职时间', 90, false, true, 1, 22),
  ('empglsan', 'F_Flag', '离职', 45, false, true, 1, 23),
  ('empglsan', 'F_Birthday', '出生日期', 90, false, true, 1, 24),
  ('empglsan', 'F_sfz', '身份证号', 145, false, true, 0, 25),
  ('empglsan', 'F_Folk', '民族', 70, false, true, 0, 26),
  ('empglsan', 'F_ZzMm', '政治面貌', 100, false, true, 0, 27),
  ('empglsan', 'F_Degree', '本人身份', 100, false, true, 0, 28),
  ('empglsan', 'F_Address', '籍贯', 100, false, true, 0, 29),
  ('empglsan', 'F_Native', '家庭住址', 180, false, true, 0, 30),
  ('empglsan', 'F_Context', '户口性质', 100, false, true, 0, 31),
  ('empglsan', 'F_Phone', '家庭电话', 100, false, true, 0, 32),
  ('empglsan', 'F_HandPhone', '手机', 95, false, true, 0, 33),
  ('empglsan', 'F_PostCode', '邮编', 60, false, true, 1, 34),
  ('empglsan', 'F_MarryIF', '婚否', 45, false, true, 1, 35),
  ('empglsan', 'F_IfChild', '有无子女', 65, false, true, 1, 36),
  ('empglsan', 'F_Child', '子女状况', 150, false, true, 0, 37),
  ('empglsan', 'F_JbGz', '基本工资', 80, false, true, 2, 38);

-- Award and punishment records.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('awardgl', 'F_Code', '记录编号', 75, true, true, 0, 0),
  ('awardgl', 'F_Date', '奖惩日期', 90, true, true, 1, 1),
  ('awardgl', 'F_department', '部门', 100, true, true, 0, 2),
  ('awardgl', 'F_Dsr', '当事人', 70, true, true, 0, 3),
  ('awardgl', 'F_Zw', '职务', 80, true, true, 0, 4),
  ('awardgl', 'F_AwardLx', '奖惩类型', 80, true, true, 0, 5),
  ('awardgl', 'F_Fzr', '负责人', 70, true, true, 0, 6),
  ('awardgl', 'F_Reason', '奖惩原因', 180, true, true, 0, 7),
  ('awardgl', 'F_thing', '事件经过', 180, true, true, 0, 8),
  ('awardgl', 'F_Result', '处理结果', 180, true, true, 0, 9),
  ('awardgl', 'F_Mem', '备注', 150, true, true, 0, 10),
  ('awardgl', 'F_Topic', '奖惩主题', 90, false, true, 0, 11),
  ('awardgl', 'F_zrr', '责任人', 70, false, true, 0, 12);

-- Leave records.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('holidaygl', 'F_Code', '记录编号', 75, true, true, 0, 0),
  ('holidaygl', 'F_Date', '登记日期', 90, true, true, 1, 1),
  ('holidaygl', 'F_department', '部门', 100, true, true, 0, 2),
  ('holidaygl', 'F_Dsr', '当事人', 70, true, true, 0, 3),
  ('holidaygl', 'F_Topic', '请假类型', 80, true, true, 0, 4),
  ('holidaygl', 'F_Fzr', '负责人', 70, true, true, 0, 5),
  ('holidaygl', 'F_BegDate', '起始日期', 90, true, true, 1, 6),
  ('holidaygl', 'F_EndDate', '截止日期', 90, true, true, 1, 7),
  ('holidaygl', 'F_Reason', '事件经过', 180, true, true, 0, 8),
  ('holidaygl', 'F_Flag', '是否销假', 70, true, true, 1, 9),
  ('holidaygl', 'F_Mem', '备注', 150, true, true, 0, 10);

-- Training records.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('pxgl', 'F_Code', '记录编号', 75, true, true, 0, 0),
  ('pxgl', 'F_Name', '培训课题', 150, true, true, 0, 1),
  ('pxgl', 'F_Type', '培训类型', 80, true, true, 0, 2),
  ('pxgl', 'F_department', '部门', 100, true, true, 0, 3),
  ('pxgl', 'F_Dsr', '参加人', 120, true, true, 0, 4),
  ('pxgl', 'F_Fzr', '培训主讲', 70, true, true, 0, 5),
  ('pxgl', 'F_BegDate', '起始日期', 90, true, true, 1, 6),
  ('pxgl', 'F_EndDate', '截止日期', 90, true, true, 1, 7),
  ('pxgl', 'F_Time', '培训时间', 80, true, true, 0, 8),
  ('pxgl', 'F_Address', '培训地点', 120, true, true, 0, 9),
  ('pxgl', 'F_achieve', '培训成绩', 70, true, true, 0, 10),
  ('pxgl', 'F_Price', '培训费用', 80, true, true, 2, 11),
  ('pxgl', 'F_Date', '登记日期', 90, true, true, 1, 12),
  ('pxgl', 'F_Flag', '缺席否', 55, true, true, 1, 13),
  ('pxgl', 'F_Mem', '备注', 150, true, true, 0, 14),
  ('pxgl', 'f_Qxr', '缺席人', 120, false, true, 0, 15);

-- Assessment records.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('khgl', 'F_Code', '记录编号', 75, true, true, 0, 0),
  ('khgl', 'F_Type', '考核类型', 80, true, true, 0, 1),
  ('khgl', 'F_department', '部门', 100, true, true, 0, 2),
  ('khgl', 'F_Dsr', '被考核人', 70, true, true, 0, 3),
  ('khgl', 'F_Zw', '职务', 80, true, true, 0, 4),
  ('khgl', 'F_Fzr', '考核人', 70, true, true, 0, 5),
  ('khgl', 'F_KhFs', '考核分数', 70, true, true, 2, 6),
  ('khgl', 'F_Price', '最终得分', 70, true, true, 2, 7),
  ('khgl', 'F_Grade', '得分级别', 70, true, true, 0, 8),
  ('khgl', 'F_BegDate', '考核时间', 90, true, true, 1, 9),
  ('khgl', 'F_EndDate', '截止日期', 90, true, true, 1, 10),
  ('khgl', 'F_Date', '登记日期', 90, true, true, 1, 11),
  ('khgl', 'F_Mem', '备注', 150, true, true, 0, 12);

-- Transfer records.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('ddgl', 'F_Code', '记录编号', 75, true, true, 0, 0),
  ('ddgl', 'F_Dsr', '当事人', 70, true, true, 0, 1),
  ('ddgl', 'F_Fzr', '负责人', 70, true, true, 0, 2),
  ('ddgl', 'F_DdDate', '调动日期', 90, true, true, 1, 3),
  ('ddgl', 'F_OldDept', '原部门', 100, true, true, 0, 4),
  ('ddgl', 'F_OldZw', '原职务', 80, true, true, 0, 5),
  ('ddgl', 'F_OldPay', '原工资', 80, true, true, 2, 6),
  ('ddgl', 'F_Dept', '现部门', 100, true, true, 0, 7),
  ('ddgl', 'F_Zw', '现职务', 80, true, true, 0, 8),
  ('ddgl', 'F_Pay', '现工资', 80, true, true, 2, 9),
  ('ddgl', 'F_Date', '登记时间', 135, true, true, 1, 10),
  ('ddgl', 'F_Reason', '调动理由', 180, true, true, 0, 11),
  ('ddgl', 'F_Mem', '备注', 150, true, true, 0, 12);

-- Assessment statistics.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('khxxtj', 'F_Code', '流水号', 75, true, true, 0, 0),
  ('khxxtj', 'F_department', '部门', 100, true, true, 0, 1),
  ('khxxtj', 'F_Zw', '职务', 80, true, true, 0, 2),
  ('khxxtj', 'F_Type', '考核类型', 80, true, true, 0, 3),
  ('khxxtj', 'F_BegDate', '考核时间', 90, true, true, 1, 4),
  ('khxxtj', 'F_Dsr', '考核人', 70, true, true, 0, 5),
  ('khxxtj', 'F_Fzr', '负责人', 70, true, true, 0, 6),
  ('khxxtj', 'F_Grade', '等级', 70, true, true, 0, 7),
  ('khxxtj', 'F_Price', '最终得分', 70, true, true, 2, 8),
  ('khxxtj', 'F_Date', '登记日期', 90, true, true, 1, 9),
  ('khxxtj', 'F_Mem', '备注', 150, true, true, 0, 10),
  ('khxxtj', 'F_KhFs', '考核分数', 70, false, true, 2, 11),
  ('khxxtj', 'F_EndDate', '截止日期', 90, false, true, 1, 12);

-- Contract list.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('comprec', 'F_CompactCode', '合同编号', 100, true, true, 0, 0),
  ('comprec', 'F_Dsr', '当事人', 70, true, true, 0, 1),
  ('comprec', 'F_Fzr', '负责人', 70, true, true, 0, 2),
  ('comprec', 'F_Dept', '部门', 100, true, true, 0, 3),
  ('comprec', 'F_CompactType', '合同类型', 100, true, true, 0, 4),
  ('comprec', 'F_BegDate', '开始日期', 90, true, true, 1, 5),
  ('comprec', 'F_EndDate', '终止日期', 90, true, true, 1, 6),
  ('comprec', 'F_EffectDate', '有效期限(年)', 95, true, true, 1, 7),
  ('comprec', 'F_TryOutDate', '试用期限(月)', 95, true, true, 1, 8),
  ('comprec', 'F_NomalPay', '正常工资', 80, true, true, 2, 9),
  ('comprec', 'F_tryOutPay', '试用工资', 80, true, true, 2, 10),
  ('comprec', 'F_Flag', '状态', 45, true, true, 1, 11),
  ('comprec', 'F_Date', '编辑日期', 90, true, true, 1, 12),
  ('comprec', 'F_Mem', '备注', 150, true, true, 0, 13);

-- Contract expiry statistics.
INSERT INTO cfg_grid (F_Name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, F_Alignment, F_Order) VALUES
  ('ystjmx', 'F_CompactCode', '合同号', 100, true, true, 0, 0),
  ('ystjmx', 'F_Dsr', '当事人', 70, true, true, 0, 1),
  ('ystjmx', 'F_Fzr', '负责人', 70, true, true, 0, 2),
  ('ystjmx', 'F_Dept', '部门', 100, true, true, 0, 3),
  ('ystjmx', 'F_CompactType', '合同类型', 100, true, true, 0, 4),
  ('ystjmx', 'F_BegDate', '起始日期', 90, true, true, 1, 5),
  ('ystjmx', 'F_EndDate', '截止日期', 90, true, true, 1, 6),
  ('ystjmx', 'F_EffectDate', '有效期限', 70, true, true, 1, 7),
  ('ystjmx', 'F_TryOutDate', '试用期限', 70, true, true, 1, 8),
  ('ystjmx', 'F_NomalPay', '合同工资', 80, true, true, 2, 9),
  ('ystjmx', 'F_tryOutPay', '试用工资', 80, true, true, 2, 10),
  ('ystjmx', 'F_Flag', '状态', 45, true, true, 1, 11),
  ('ystjmx', 'F_Date', '编辑日期', 90, true, true, 1, 12),
  ('ystjmx', 'F_Mem', '备注', 150, true, true, 0, 13);
