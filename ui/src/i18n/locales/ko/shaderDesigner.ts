// Texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: '바이브 코딩 셰이더',
  intro: '런타임, uniform 변수, 터미널 후처리 파이프라인에 대한 Harrowmint 고유의 컨텍스트와 함께 모델에 요청해 셰이더 랩 변형을 몇 가지 생성합니다.',
  brief: '셰이더 설명',
  briefPlaceholder: '좌우로 부드럽게 흔들리는 느린 배럴 회전, 은은한 형광체 블룸, 텍스트는 읽기 쉽게...',
  note: '설정에 있는 테마 디자이너의 공급자, 모델, 선택 사항인 자체 수정 패스를 사용합니다. 생성기는 현재 셰이더 소스와 사용 가능한 uniform 변수를 함께 보므로, 원본 Shadertoy 코드 대신 Harrowmint와 호환되는 완전한 프래그먼트 셰이더를 반환할 수 있습니다.',
  generate: '변형 3개 생성',
  generating: '변형 생성 중...',
  loadVariant: '변형 불러오기',
  saveVariant: '변형 저장',
  briefRequired: '셰이더를 생성하기 전에 원하는 효과를 설명하세요.',
  generated_other: '셰이더 변형 {{count}}개를 생성했습니다. “{{name}}”을(를) 먼저 불러왔으니 다른 변형도 하나씩 눌러 보고 가장 좋은 것을 남기세요.',
  generateFailed: '지금은 바이브 코딩으로 셰이더를 생성할 수 없습니다.',
};
