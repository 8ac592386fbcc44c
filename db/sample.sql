BEGIN;
CREATE TABLE config (name TEXT, key TEXT);
INSERT INTO config VALUES ('name', '机动车驾驶理论练习');
CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, Answer TEXT, did INTEGER, type INTEGER, error INTEGER);
INSERT INTO KS_SJTK VALUES (1, '驾驶机动车在道路上行驶，遇到前方路口黄灯持续闪烁时应当怎样做？', '加速通过|减速观察，确认安全后通过|停车等待|鸣喇叭通过', 'B', 4, 0, 0);
COMMIT;
